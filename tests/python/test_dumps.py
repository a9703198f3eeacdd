# Dumps read a line at a time (either format, from a path or a file
# object), refused lines handed out in order, dumps written in the native
# format, and two dumps compared: held to what the tool prints for the same.
import io
import json

import pytest

import phyreg
from conftest import PORT1, SAMPLES, fields_of, lo_refusal

DUMPS = [SAMPLES / "port0.dump", SAMPLES / "port0-later.dump", SAMPLES / "port0.mdio", SAMPLES / "partial.dump", PORT1]
REFUSED = "0:17 0x8c00\n0:17\n0:x 1\n\n# a comment\n0:1 0x123456789\n0:17 0x18c00\n9:1 0x10000\n"


def as_tool(item):
    """A line read as the tool prints it: a register line's JSON, or a refusal's message on standard error."""
    if isinstance(item, phyreg.RefusedLine):
        return f"phyreg: standard input: line {item.line}: {item.error}"
    placed = ({"device": item.device, "register": item.offset} if item.device is not None
              else {"page": item.page, "offset": item.offset})
    return (item.line, item.name, placed, item.type and item.type.name, item.word,
            item.value is not None and fields_of(item.value))


def tool_lines(tool, *args, input=None):
    run = tool.run("-j", "dump", *args, input=input)
    registers = [json.loads(line) for line in run.stdout.splitlines()]
    refusals = [line for line in run.stderr.splitlines() if line.startswith("phyreg: standard input: line ")]
    return [(d["line"], d["register"]["entry"], d["register"]["address"], d["register"]["type"], d["register"]["word"],
             d["register"]["type"] is not None and {f["name"]: f["value"] for f in d["register"]["fields"]})
            for d in registers], refusals


@pytest.mark.parametrize("path", DUMPS, ids=lambda p: p.name)
def test_a_dump_read_as_the_tool_reads_it(tool, path):
    items = [as_tool(item) for item in phyreg.dump.read(path)]
    assert items == tool_lines(tool, str(path))[0]


@pytest.mark.parametrize("given, options, format, recognised_at", [
    (SAMPLES / "port0.mdio", {}, "mdio", 1),
    (SAMPLES / "port0.dump", {}, "native", 2),
    (SAMPLES / "port0.mdio", {"format": "mdio", "page": 2}, "mdio", None),
])
def test_the_format_given_or_recognised(tool, given, options, format, recognised_at):
    reader = phyreg.dump.read(given, **options)
    items = [as_tool(item) for item in reader]
    args = [a for k, v in options.items() for a in (f"--{k}", str(v))]
    assert items == tool_lines(tool, *args, str(given))[0]
    assert (reader.format, reader.recognised_at) == (format, recognised_at)


def test_refused_lines_are_handed_out_in_order(tool):
    items = list(phyreg.dump.read(io.StringIO(REFUSED)))
    records, refusals = tool_lines(tool, "-", input=REFUSED)
    assert [as_tool(i) for i in items if isinstance(i, phyreg.Record)] == records
    assert [as_tool(i) for i in items if isinstance(i, phyreg.RefusedLine)] == refusals
    assert [i.line for i in items] == [1, 2, 3, 6, 7, 8]
    assert items[1].text == "0:17"


@pytest.mark.parametrize("source", [
    lambda: str(PORT1),
    lambda: PORT1,
    lambda: bytes(PORT1),
    lambda: open(PORT1),
    lambda: open(PORT1, "rb"),
    lambda: io.StringIO(PORT1.read_text()),
    lambda: io.BytesIO(PORT1.read_bytes()),
])
def test_paths_and_file_objects(source):
    expected = [(r.page, r.offset, r.word) for r in phyreg.dump.read(str(PORT1))]
    assert [(r.page, r.offset, r.word) for r in phyreg.dump.read(source())] == expected


class Endless(io.RawIOBase):
    """A dump that would never end: the same line again, counted as it is read."""

    line = b"0:17 0x8c00\n"

    def __init__(self):
        self.given = 0

    def readable(self):
        return True

    def readinto(self, into):
        n = len(into) - len(into) % len(self.line)
        into[:n] = self.line * (n // len(self.line))
        self.given += n
        return n


def test_a_dump_is_read_as_it_comes():
    source = Endless()
    reader = phyreg.dump.read(source)
    for _, record in zip(range(100000), reader):
        assert record.word == 0x8C00
    reader.close()
    assert source.given < 3 * 1024 * 1024  # a buffer at a time, however long the dump
    assert list(reader) == []


def test_written_in_the_native_format_sorted_by_place(tmp_path):
    out = io.StringIO()
    phyreg.dump.write({(9, 1): 1, (2, 19): 0, (0, 17): 0x8C00}, out)
    assert out.getvalue() == "0:17 0x8c00  # copperStatus1\n2:19 0x0000  # macStatus\n9:1 0x0001\n"

    phyreg.dump.write(phyreg.dump.read(PORT1), tmp_path / "copy.dump")
    assert [(r.device, r.page, r.offset, r.word) for r in phyreg.dump.read(tmp_path / "copy.dump")] == sorted(
        ((r.device, r.page, r.offset, r.word) for r in phyreg.dump.read(PORT1)), key=lambda w: (w[0] is not None, w))
    binary = io.BytesIO()
    phyreg.dump.write([(0, 1, "0x796d")], binary)
    assert binary.getvalue() == b"0:1 0x796d  # copperStatus\n"


@pytest.mark.parametrize("words, error, message", [
    ([(0, 17, 0x10000)], phyreg.RangeError, "register word 0x10000 is wider than 16 bits"),
    ([(0, 17, 1), (0, 17, 2)], phyreg.Error, "0:17 is given again"),
    (phyreg.Phy("lo/1").read("BMSR", "copperStatus1"), phyreg.Error,
     f"0:1 was not read: {lo_refusal('SIOCGMIIREG')}"),
    ([(0, 17)], TypeError, "a dump's word is a record or a (page, offset, word) tuple"),
    ({0: 1}, TypeError, "a place is a (page, offset) tuple"),
    (phyreg.dump.read(io.StringIO("0:17 0x8c00\n0:17\n")), phyreg.Error,
     "line 2 was refused: expected PAGE:OFFSET WORD or DEV.REG WORD: 0:17"),
])
def test_what_a_dump_cannot_hold(words, error, message):
    with pytest.raises(error) as raised:
        phyreg.dump.write(words, io.StringIO())
    assert str(raised.value) == message


@pytest.mark.parametrize("a, b", [
    (SAMPLES / "port0.dump", SAMPLES / "port0-later.dump"),
    (SAMPLES / "port0.dump", SAMPLES / "port0.mdio"),
    (PORT1, SAMPLES / "partial.dump"),
    (PORT1, PORT1),
], ids=lambda p: p.name)
def test_diff_as_the_tool(tool, a, b):
    differences = phyreg.diff(a, b)
    expected = tool.json("diff", str(a), str(b))
    def place(address):
        if "device" in address:
            return f"{address['device']}.0x{address['register']:04x}"
        return f"{address['page']}:{address['offset']}"
    assert [(d.place, d.old and d.old.word, d.new and d.new.word, d.changed) for d in differences] == [
        (place(e["address"]), e["old"] and e["old"]["word"], e["new"] and e["new"]["word"], e["changed"])
        for e in expected]


@pytest.mark.parametrize("call, error, message", [
    (lambda: phyreg.dump.read("/nonexistent.dump"), phyreg.MissingFileError,
     "/nonexistent.dump: No such file or directory"),
    (lambda: phyreg.dump.read(PORT1, format="xml"), phyreg.UnknownNameError, "unknown format: xml (native or mdio)"),
    (lambda: list(phyreg.dump.read(PORT1, page=1)), phyreg.Error, "a page applies to the mdio format only"),
    (lambda: phyreg.dump.read(PORT1, page=-1), phyreg.RangeError, "U32::value < 0 or > 0xffffffff not allowed"),
    (lambda: phyreg.dump.read(3), TypeError, "a dump is a path or a file object, not int"),
    (lambda: list(phyreg.dump.read(io.StringIO(), format="native", page=0)), phyreg.Error,
     "a page applies to the mdio format only"),
    (lambda: phyreg.diff(io.StringIO("0:1 x\n0:1 1\n0:1 2\n"), PORT1), phyreg.DumpError,
     "stream: 2 lines refused; the dump is not used"),
])
def test_dump_refusals(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert type(raised.value) is error and str(raised.value) == message


def test_a_dump_error_holds_its_refused_lines():
    with pytest.raises(phyreg.DumpError) as raised:
        phyreg.diff(PORT1, io.StringIO("0:1 x\n0:1 1\n0:1 2\n"))
    assert [(r.line, r.error) for r in raised.value.refusals] == [(1, "not a number: x"),
                                                                  (3, "0:1 is given again (line 2)")]
