# The module keeps Python's conventions: one return type a call, a path
# (str, bytes, os.PathLike) or a file object wherever a file is taken, a
# `with` block that lets a device or a file go, a file's failure the
# OSError of its errno, and signatures that inspect reads.  And what a dump
# read holds, a dump written holds too.
import errno
import inspect
import io
import json
import os
import pathlib
import shutil
import subprocess
import sys

import pytest

import phyreg
from conftest import PORT1, SAMPLES


def words(records):
    return [(r.place, r.word) for r in records]


@pytest.mark.parametrize("names, expected", [
    (("macStatus",), "macStatus"),
    (("0:17",), "copperStatus1"),
    (("7.60",), "anEeeAdvertisement1"),
    (("0:17-17",), ["copperStatus1"]),
    (("0:0-1",), ["copperControl", "copperStatus"]),
    (("BMSR", "0:17"), ["copperStatus", "copperStatus1"]),
    (("0:2-3", "7.60"), ["phyIdentifier1", "phyIdentifier2", "anEeeAdvertisement1"]),
])
def test_one_name_of_one_register_a_record_else_a_list(names, expected):
    result = phyreg.Phy.from_dump(PORT1).read(*names)
    if isinstance(expected, str):
        assert type(result) is phyreg.Record and result.name == expected
    else:
        assert type(result) is list and [r.name for r in result] == expected
    assert type(phyreg.Phy.from_dump(PORT1).read()) is list  # none: the whole map


@pytest.mark.parametrize("open", [
    lambda: phyreg.Phy(PORT1),
    lambda: phyreg.Phy(os.fsencode(f"file:{PORT1}")),
    lambda: phyreg.Phy.from_dump(os.fsencode(PORT1)),
    lambda: phyreg.Phy.from_dump(open(PORT1)),
    lambda: phyreg.Phy.from_dump(open(PORT1, "rb")),
    lambda: phyreg.Phy.from_dump(io.StringIO(PORT1.read_text())),
    lambda: phyreg.Phy.from_dump(io.BytesIO(PORT1.read_bytes())),
])
def test_a_phy_of_a_path_or_a_file_object(open):
    phy = open()
    assert words(phy.read()) == words(phyreg.Phy(f"file:{PORT1}").read())
    assert phy.device.startswith("file:")


@pytest.mark.parametrize("call, error, message", [
    (lambda: phyreg.Phy(3), TypeError, "a device is a DEVICE (a str) or a dump's path, not int"),
    (lambda: phyreg.Phy.from_dump(3), TypeError, "a dump is a path or a file object, not int"),
    (lambda: phyreg.Phy.from_dump(io.StringIO("0:17 0x8c00\n")).save(), phyreg.Error,
     "save() writes back the file of a file:DUMP device"),
    (lambda: phyreg.Phy.from_dump(io.StringIO("0:17 0x8c00\n0:17\n")), phyreg.DumpError,
     "stream: line 2 refused; the dump is not used"),
    (lambda: phyreg.Phy.from_dump(io.StringIO("")), phyreg.AccessError, "stream: the dump holds no register"),
])
def test_what_a_phy_of_a_file_object_refuses(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert type(raised.value) is error and str(raised.value) == message


def descriptors():
    return set(os.listdir("/proc/self/fd"))


CLOSED = [
    lambda p: p.read("BMSR"),
    lambda p: p.read(),
    lambda p: p.write("BMCR", restartAneg=1),
    lambda p: p.identity(),
    lambda p: p.snapshot(),
    lambda p: p.save(),
]


@pytest.mark.parametrize("device, held, address", [("lo/1", 1, 1), ("file", 0, 0)])
def test_a_phy_closed_by_its_with_block(tmp_path, device, held, address):
    before = descriptors()
    with phyreg.Phy(shutil.copy(PORT1, tmp_path / "port1.dump") if device == "file" else device) as phy:
        assert phy.read("BMSR").name == "copperStatus"
        assert len(descriptors() - before) == held  # a kernel interface's socket; a dump is read whole
    assert descriptors() == before
    assert phy.address == address  # its properties stay
    for call in CLOSED:
        with pytest.raises(ValueError) as raised:
            call(phy)
        assert type(raised.value) is ValueError and str(raised.value) == "the Phy is closed"
    phy.close()  # once more does nothing


def test_a_trace_cannot_close_its_phy():
    raised = []

    def trace(access):
        try:
            phy.close()
        except ValueError as e:
            raised.append(str(e))

    phy = phyreg.Phy.from_dump(PORT1, trace=trace)
    assert phy.read("macStatus").word == 0
    assert set(raised) == {"a trace must not use the Phy it traces"}
    assert phy.read("macStatus").word == 0


def test_a_reader_closed_by_its_with_block():
    before = descriptors()
    with phyreg.dump.read(PORT1) as reader:
        assert next(reader).name == "copperControl"
        assert len(descriptors() - before) == 1
    assert descriptors() == before
    assert list(reader) == []  # a reader closed is at its end

    with open(PORT1) as file:
        with phyreg.dump.read(file) as reader:
            next(reader)
        assert not file.closed and list(reader) == []  # a file object given is the caller's to close


def test_a_snapshot_written_back_is_its_text(tmp_path):
    snapshot = phyreg.Phy.from_dump(PORT1).snapshot()
    assert list(snapshot) == snapshot.records
    for file in (io.StringIO(), io.BytesIO()):
        phyreg.dump.write(snapshot, file)
        assert file.getvalue() in (snapshot.text, snapshot.text.encode())
    phyreg.dump.write(snapshot, tmp_path / "snapshot.dump")
    assert (tmp_path / "snapshot.dump").read_text() == snapshot.text
    assert words(phyreg.Phy(tmp_path / "snapshot.dump").snapshot()) == words(snapshot)


@pytest.mark.parametrize("function, parameters", [
    (phyreg.Phy, ["device", "cl45", "dry_run", "trace", "format", "page", "model"]),
    (phyreg.Phy.from_dump, ["path", "cl45", "dry_run", "trace", "format", "page", "model"]),
    (phyreg.Phy.read, ["self", "names"]),
    (phyreg.Phy.write, ["self", "name", "word", "fields"]),
    (phyreg.Phy.snapshot, ["self", "names"]),
    (phyreg.Phy.identity, ["self"]),
    (phyreg.Phy.save, ["self"]),
    (phyreg.Phy.close, ["self"]),
    (phyreg.dump.read, ["file", "format", "page", "model"]),
    (phyreg.dump.write, ["words", "file"]),
    (phyreg.diff, ["a", "b", "format", "page", "model"]),
    (phyreg.dump.Reader.close, ["self"]),
    (phyreg.Register.__call__, ["self", "word", "fields"]),
    (phyreg.Register.field, ["self", "name"]),
])
def test_signatures(function, parameters):
    assert list(inspect.signature(function).parameters) == parameters


def test_a_bound_methods_signature():
    phy = phyreg.Phy.from_dump(PORT1)
    assert str(inspect.signature(phy.read)) == "(*names)"
    assert str(inspect.signature(phy.write)) == "(name, word=None, /, **fields)"
    assert str(inspect.signature(phyreg.Phy)) == (
        "(device, *, cl45=False, dry_run=False, trace=None, format=None, page=None, model=None)")


MISSING = "/nonexistent.dump"

MISSING_CALLS = [
    (lambda: phyreg.dump.read(MISSING), MISSING),
    (lambda: phyreg.dump.read(pathlib.Path(MISSING)), MISSING),
    (lambda: phyreg.dump.read(os.fsencode(MISSING)), os.fsencode(MISSING)),
    (lambda: phyreg.diff(PORT1, MISSING), MISSING),
    (lambda: phyreg.Phy.from_dump(MISSING), MISSING),
    (lambda: phyreg.Phy(pathlib.Path(MISSING)), MISSING),
    (lambda: phyreg.Phy("file:" + MISSING), MISSING),
    (lambda: phyreg.Model.load("/nonexistent.yaml"), "/nonexistent.yaml"),
    (lambda: phyreg.decode("BMSR", 0, model=pathlib.Path("/nonexistent.yaml")), "/nonexistent.yaml"),
    (lambda: phyreg.dump.write({}, "/nonexistent/port.dump"), "/nonexistent/port.dump"),
]


@pytest.mark.parametrize("call, filename", MISSING_CALLS)
def test_a_missing_file_is_a_file_not_found_error(call, filename):
    with pytest.raises(FileNotFoundError) as raised:
        call()
    e = raised.value
    assert type(e) is phyreg.MissingFileError and isinstance(e, phyreg.AccessError)
    assert (e.errno, e.strerror, e.filename) == (errno.ENOENT, "No such file or directory", filename)
    assert str(e) == f"{os.fsdecode(filename)}: No such file or directory"


def test_other_failures_of_a_file():
    os.mkdir("folder")  # in the test's own folder
    with pytest.raises(phyreg.AccessError) as raised:
        list(phyreg.dump.read("folder"))
    e = raised.value
    assert type(e) is phyreg.AccessError
    assert (e.errno, e.strerror, e.filename, str(e)) == (errno.EISDIR, "Is a directory", "folder", "folder: Is a directory")
    with pytest.raises(phyreg.AccessError) as raised:
        phyreg.Phy("phyreg-none0")
    assert type(raised.value) is phyreg.AccessError and raised.value.errno is None  # not a file's


def test_a_files_name_is_named_whole_and_escaped(tmp_path):
    # Over 100 bytes, and ending in an escape sequence: no message cuts the
    # name or lets the sequence through, and an OSError's filename is the
    # path as given.
    folder = tmp_path / "a folder named at such length that a cut at sixty bytes would take its end \x1b[7m"
    folder.mkdir()
    assert len(os.fsencode(folder)) > 100
    shown = str(folder).replace("\x1b", "\\x1b")
    for name in ("port0.dump", "bad/typo.yaml"):
        shutil.copy(SAMPLES / name, folder)
    (folder / "refused.dump").write_text("0:17 0x8c00\n0:17\n")
    with pytest.raises(phyreg.MissingFileError) as raised:
        phyreg.dump.read(folder / "missing.dump")
    assert (str(raised.value), raised.value.filename) == (f"{shown}/missing.dump: No such file or directory",
                                                          str(folder / "missing.dump"))
    with pytest.raises(phyreg.DumpError) as raised:
        phyreg.Phy("file:" + str(folder / "refused.dump"))
    assert str(raised.value) == f"{shown}/refused.dump: line 2 refused; the dump is not used"
    with pytest.raises(phyreg.ModelError) as raised:
        phyreg.Model.load(folder / "typo.yaml")
    assert (raised.value.faults[0], str(raised.value)) == (f"{shown}/typo.yaml:9:5: feilds: did you mean fields?",
                                                           f"{shown}/typo.yaml: 3 faults; the model is not used")
    with open(folder / "port0.dump") as stream:
        for phy in (phyreg.Phy.from_dump(folder / "port0.dump"), phyreg.Phy.from_dump(stream)):
            assert phy.read("0:1").error == f"{shown}/port0.dump: the dump holds no register at 0:1"


DENIED_SCRIPT = """
import json, phyreg, sys
path = sys.argv[1]
out = []
for call in (lambda: phyreg.dump.read(path), lambda: phyreg.Phy.from_dump(path), lambda: phyreg.Model.load(path),
             lambda: phyreg.dump.write({}, path)):
    try:
        call()
    except PermissionError as e:
        out.append([type(e).__name__, isinstance(e, phyreg.AccessError), e.errno, e.strerror, e.filename, str(e)])
print(json.dumps(out))
"""


def test_a_file_not_permitted_is_a_permission_error():
    denied = "denied.yaml"
    pathlib.Path(denied).write_text("0:17 0x8c00\n")
    os.chmod(denied, 0)
    command = [sys.executable, "-c", DENIED_SCRIPT, denied]
    if os.geteuid() == 0:  # root reads it anyway, unless it gives up overriding the file's mode
        if not os.access("/usr/bin/setpriv", os.X_OK):
            pytest.skip("root, and no setpriv to give up CAP_DAC_OVERRIDE with")
        command = ["/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search", *command]
    run = subprocess.run(command, capture_output=True, text=True,
                         env={**os.environ, "PYTHONPATH": os.path.dirname(os.path.dirname(phyreg.__file__))})
    expected = ["FilePermissionError", True, errno.EACCES, "Permission denied", denied, f"{denied}: Permission denied"]
    assert json.loads(run.stdout) == [expected] * 4, run.stderr


# A word wider than 16 bits, at places on the map and off it, in either
# format: refused on reading with the message that writing it gives.
@pytest.mark.parametrize("line, place", [
    ("0:17 0x18c00", (0, 17)),
    ("0:30 0x12345", (0, 30)),
    ("9:1 0x10000", (9, 1)),
    ("0x001e: 0x12345", (0, 30)),
])
def test_what_is_read_can_be_written(line, place):
    message = f"register word {line.split()[-1]} is wider than 16 bits"
    with pytest.raises(phyreg.RangeError) as raised:
        phyreg.dump.write({place: int(line.split()[-1], 16)}, io.StringIO())
    assert str(raised.value) == message
    [refused] = phyreg.dump.read(io.StringIO(line + "\n"))
    assert type(refused) is phyreg.RefusedLine and refused.error == message
    for call in (lambda: phyreg.diff(io.StringIO(line + "\n"), PORT1),
                 lambda: phyreg.Phy.from_dump(io.StringIO(line + "\n"))):
        with pytest.raises(phyreg.DumpError) as raised:
            call()
        assert [r.error for r in raised.value.refusals] == [message]


def test_the_tool_refuses_it_alike(tool):
    dump = pathlib.Path("wide.dump")
    dump.write_text("0:30 0x12345\n")
    for command in (["dump", str(dump)], ["diff", str(dump), str(PORT1)]):
        run = tool.run(*command)
        assert f"phyreg: {dump}: line 1: register word 0x12345 is wider than 16 bits" in run.stderr.splitlines()
        assert run.returncode != 0 and "0x2345" not in run.stdout
