# A PHY read and written by name, page-safe: a dump standing for the PHY,
# each session's bus accesses (its trace) and results held to the tool's
# for the same command; the kernel's bus on this machine's interfaces; the
# interpreter lock released around device I/O.
import faulthandler
import json
import os
import re
import shutil
import subprocess
import sys
import threading

import pytest

import phyreg
from conftest import PORT1, SAMPLES, lo_refusal

TRACE = re.compile(r"phyreg: trace: (read |write) phy (\d+)(?: dev (\d+))? reg (\S+): (0x[0-9a-f]+)?( ?failed)?$")


def tool_trace(stderr):
    """The tool's --trace lines as (write, phy, device, register, word, failed)."""
    accesses = []
    for line in stderr.splitlines():
        if m := TRACE.match(line):
            write, phy, device, register, word, failed = m.groups()
            accesses.append((write == "write", int(phy), device and int(device), int(register, 0),
                             int(word or "0", 16), failed is not None))
    return accesses


def traced(accesses):
    return [(a.write, a.phy, a.device, a.register, a.word, a.failed) for a in accesses]


@pytest.fixture
def port1(tmp_path):
    """A copy of the field report's dump, its page register left on page 6."""
    return shutil.copy(PORT1, tmp_path / "port1.dump")


MAP_NAMES = [e.name for e in phyreg.map()]

# Each: the Phy's options, the call, and the tool's arguments for the same.
SESSIONS = [
    ({}, lambda p: p.read("macStatus"), ["read", "macStatus"]),
    ({}, lambda p: p.read("BMSR", "macStatus", "temperature", "copperStatus1"),
     ["read", "BMSR", "macStatus", "temperature", "copperStatus1"]),
    ({}, lambda p: p.read(*MAP_NAMES), ["read", *MAP_NAMES]),
    ({}, lambda p: p.read("0:2-3", "7.60", "3.0x8053"), ["read", "0:2-3", "7.60", "3.0x8053"]),
    ({"cl45": True}, lambda p: p.read("7.60"), ["--cl45", "read", "7.60"]),
    ({}, lambda p: p.write("7.60", 2), ["write", "7.60=2"]),
    ({}, lambda p: p.read("pageReg"), ["read", "pageReg"]),
    ({"cl45": True}, lambda p: p.read("temperature", "BMCR"), ["--cl45", "read", "temperature", "BMCR"]),
    ({}, lambda p: p.write("BMCR", restartAneg=1), ["write", "BMCR", "restartAneg=1"]),
    ({}, lambda p: p.write("macSpecificControl2", defaultMacSpeed=5, blockCarrierExtension="1"),
     ["write", "macSpecificControl2", "defaultMacSpeed=5", "blockCarrierExtension=1"]),
    ({"dry_run": True}, lambda p: p.write("macSpecificControl2", defaultMacSpeed=5),
     ["--dry-run", "write", "macSpecificControl2", "defaultMacSpeed=5"]),
    ({}, lambda p: p.write("BMCR", 0x2100), ["write", "BMCR=0x2100"]),
    ({}, lambda p: p.write("pageReg", 0), ["write", "pageReg=0"]),
]


def result_as_tool(result):
    """A call's result in the terms of the tool's JSON."""
    if isinstance(result, phyreg.WriteResult):
        return {"old": result.old.word, "written": result.written.word,
                "readBack": result.read_back and result.read_back.word, "changed": result.changed,
                "warnings": len(result.warnings)}
    records = result if isinstance(result, list) else [result]
    return [(r.name, r.place, r.word, r.error) for r in records]


def tool_result(document):
    if "registers" in document:
        def place(a):
            return f"{a['device']}.0x{a['register']:04x}" if "device" in a else f"{a['page']}:{a['offset']}"
        return [(r["entry"], place(r["address"]), r["word"], r.get("error")) for r in document["registers"]]
    return {"old": document["old"]["word"], "written": document["written"]["word"],
            "readBack": document["readBack"] and document["readBack"]["word"], "changed": document["changed"],
            "warnings": len(document["warnings"])}


@pytest.mark.parametrize("options, call, args", SESSIONS, ids=[" ".join(s[2]) for s in SESSIONS])
def test_a_session_as_the_tool_makes_it(tool, port1, tmp_path, options, call, args):
    # Both name their dump port1.dump (a record's error names it), the tool
    # its own copy in a folder of its own.
    accesses = []
    phy = phyreg.Phy.from_dump(port1.name, trace=accesses.append, **options)
    result = call(phy)
    (tmp_path / "tool").mkdir()
    shutil.copy(PORT1, tmp_path / "tool" / port1.name)
    command = args.index("read") if "read" in args else args.index("write")
    run = tool.run("-j", "--trace", *args[:command + 1], f"file:{port1.name}", *args[command + 1:],
                   cwd=tmp_path / "tool")
    assert traced(accesses) == tool_trace(run.stderr)
    assert result_as_tool(result) == tool_result(json.loads(run.stdout))
    if not options.get("cl45") and args[command + 1:] != ["pageReg=0"]:
        assert phy.read("pageReg").word == 6  # put back as found


def test_the_page_is_put_back_when_an_access_fails(tool, tmp_path):
    dump = tmp_path / "page6.dump"
    dump.write_text("0:22 0x0006\n0:0 0x1140\n")
    accesses = []
    record = phyreg.Phy.from_dump(dump, trace=accesses.append).read("macStatus")
    [expected] = tool.json("read", f"file:{dump}", "macStatus")
    assert record.error == expected["registers"][0]["error"]
    assert record.error.endswith(": the dump holds no register at 2:19")
    assert (record.name, record.word, record.value) == ("macStatus", None, None)
    assert traced(accesses) == tool_trace(tool.run("--trace", "read", f"file:{dump}", "macStatus").stderr)
    assert traced(accesses)[-1] == (True, 0, None, 22, 6, False)


def test_a_snapshot_and_a_save_as_the_tools(tool, port1, tmp_path, monkeypatch):
    monkeypatch.setenv("SOURCE_DATE_EPOCH", "1766448000")
    snapshot = phyreg.Phy.from_dump(port1).snapshot()
    expected = tool.run("snapshot", f"file:{port1}", env={"SOURCE_DATE_EPOCH": "1766448000"}).stdout
    assert snapshot.text == str(snapshot) == expected
    assert (snapshot.device, snapshot.phy, snapshot.date) == (f"file:{port1}", 0, "2025-12-23T00:00:00Z")
    # The whole map: the Clause 22 registers a read of it reads.
    assert [r.name for r in snapshot.records] == [e.name for e in phyreg.map() if e.read_whole and e.page is not None]

    phy = phyreg.Phy.from_dump(port1)
    phy.write("BMCR", anegEnable=0, speedSelectMsb=0, speedSelectLsb=1)
    phy.save()
    other = shutil.copy(PORT1, tmp_path / "other.dump")
    tool.run("write", "--save", f"file:{other}", "BMCR", "anegEnable=0", "speedSelectMsb=0", "speedSelectLsb=1")
    assert port1.read_text() == other.read_text()


def test_the_identity_as_the_tools(tool, port1, tmp_path):
    identity = phyreg.Phy.from_dump(port1).identity()
    [expected] = tool.json("id", f"file:{port1}")
    assert (identity.identifier, identity.oui, identity.model, identity.revision) == (
        expected["identifier"], expected["oui"], expected["model"], expected["revision"])
    assert phyreg.Phy.from_dump(port1).snapshot().identity == identity
    assert identity.answers

    without = tmp_path / "without.dump"
    without.write_text("0:1 0x796d\n")
    assert phyreg.Phy.from_dump(without).identity() is None
    assert phyreg.Phy.from_dump(without).snapshot().identity is None


def test_no_phy_answers_as_the_tool_says():
    dump = SAMPLES / "no-phy.dump"
    phy = phyreg.Phy.from_dump(dump)
    assert phy.identity().identifier == 0xffffffff and not phy.identity().answers
    with pytest.raises(phyreg.AccessError) as raised:
        phy.snapshot()
    assert str(raised.value) == f"no PHY answers at file:{dump} address 0 (identifier 0xffffffff)"


def test_a_save_keeps_every_line_and_refuses_a_file_changed_since(tmp_path):
    dump = tmp_path / "port.dump"
    dump.write_text("# port 2\n0:22 2   # page\n\n2:21 0b0   # mac control\n")
    phy = phyreg.Phy.from_dump(dump)
    phy.write("macSpecificControl2", 0x84)
    phy.save()
    assert dump.read_text() == "# port 2\n0:22 2   # page\n\n2:21 0x0084   # mac control\n"
    phy.write("macSpecificControl2", 0)
    dump.write_text(dump.read_text() + "0:1 0x796d\n")  # another program's change
    with pytest.raises(phyreg.AccessError, match="changed since it was read; not saved"):
        phy.save()
    assert dump.read_text().endswith("0:1 0x796d\n")
    dump.chmod(0o444)
    with pytest.raises(phyreg.AccessError, match="the file is read-only; not saved"):
        phyreg.Phy.from_dump(dump).save()


def test_a_trace_that_raises(port1):
    seen = []

    def trace(access):
        seen.append(access)
        raise RuntimeError("stop")

    phy = phyreg.Phy.from_dump(port1, trace=trace)
    with pytest.raises(RuntimeError, match="stop"):
        phy.read("macStatus")
    assert len(seen) == 1  # its first error stops the tracing, not the access
    assert phyreg.Phy.from_dump(port1).read("pageReg").word == 6

    def again(access):
        phy.read("BMSR")

    phy = phyreg.Phy.from_dump(port1, trace=again)
    with pytest.raises(ValueError, match="a trace must not use the Phy it traces"):
        phy.read("macStatus")


@pytest.mark.parametrize("call, error, message", [
    (lambda p: p.read("nope"), phyreg.UnknownNameError, "no register of the map is named nope"),
    (lambda p: p.write("BMSR", linkStatusLl=0), phyreg.Error,
     "CopperStatus linkStatusLl is read-only (LL): nothing written"),
    (lambda p: p.write("pageReg", page=1), phyreg.Error,
     "pageReg has no modelled register type: write its whole word, pageReg=WORD"),
    (lambda p: p.write("BMCR", 0x10000), phyreg.RangeError, "register word 0x10000 is wider than 16 bits"),
    (lambda p: p.write("BMCR", duplex=2), phyreg.RangeError, "U1::value < 0 or > 0x01 not allowed"),
    (lambda p: p.write("BMCR", nope=1), phyreg.UnknownNameError, "CopperControl has no field nope"),
    (lambda p: p.write("BMCR", 1, duplex=1), TypeError, "write() takes a whole word or fields, not both"),
    (lambda p: p.write("BMCR"), TypeError, "write() takes a whole word or fields: write('BMCR', restartAneg=1)"),
    (lambda p: p.read(1), TypeError, "a register name must be a str, not int"),
])
def test_refused_before_the_phy_is_touched(port1, call, error, message):
    accesses = []
    phy = phyreg.Phy.from_dump(port1, trace=accesses.append)
    with pytest.raises(error) as raised:
        call(phy)
    assert type(raised.value) is error and str(raised.value) == message
    assert accesses == []


@pytest.mark.parametrize("open, error, message", [
    (lambda: phyreg.Phy.from_dump("/nonexistent.dump"), phyreg.MissingFileError,
     "/nonexistent.dump: No such file or directory"),
    (lambda: phyreg.Phy("file:" + str(SAMPLES / "port0.dump"), format="mdio"), phyreg.DumpError,
     f"{SAMPLES / 'port0.dump'}: line 2 refused; the dump is not used"),
    (lambda: phyreg.Phy("phyreg-none0"), phyreg.AccessError, "phyreg-none0: no such network interface"),
    (lambda: phyreg.Phy("lo/32"), phyreg.AccessError, "PHY address 32 is out of range (0 to 31): lo/32"),
    (lambda: phyreg.Phy("lo/1").save(), phyreg.Error, "save() writes back the file of a file:DUMP device"),
    (lambda: phyreg.Phy("lo/1", trace=1), TypeError, "trace must be callable"),
])
def test_devices_refused(open, error, message):
    with pytest.raises(error) as raised:
        open()
    assert type(raised.value) is error and str(raised.value) == message


def test_a_phy_by_its_mdio_name(tmp_path, monkeypatch):
    # lo's PHY, as a sysfs tree of the test's own links it: stmmac-0:05 is
    # PHY 5 on lo's bus, and one on a bus no interface reaches is refused.
    (tmp_path / "class" / "net" / "lo").mkdir(parents=True)
    (tmp_path / "class" / "net" / "lo" / "phydev").symlink_to("../../../bus/mdio_bus/devices/stmmac-0:01")
    monkeypatch.setenv("PHYREG_SYSFS", str(tmp_path))
    phy = phyreg.Phy("stmmac-0:05", model="ieee802.3")
    assert (phy.device, phy.address, repr(phy)) == ("lo", 5, "Phy('lo', address=5)")
    with pytest.raises(phyreg.AccessError) as raised:
        phyreg.Phy("fixed-0:00")
    assert str(raised.value) == "fixed-0:00: no network interface reaches MDIO bus fixed-0"
    with pytest.raises(phyreg.AccessError) as raised:
        phyreg.Phy("stmmac-0:20")
    assert str(raised.value) == "the PHY address of an MDIO name is two lower-case hexadecimal digits, 00 to 1f: stmmac-0:20"


DENIED = "lo: MII register access needs CAP_NET_ADMIN (Operation not permitted)"


def test_the_kernels_bus_on_this_machine():
    for call, request, said in [(lambda: phyreg.Phy("lo"), "SIOCGMIIPHY", ""),
                                (lambda: phyreg.Phy("lo/1").write("BMCR", restartAneg=1), "SIOCGMIIREG",
                                 "; nothing written"),
                                (lambda: phyreg.Phy("lo").snapshot(), "SIOCGMIIPHY", "")]:
        with pytest.raises(phyreg.AccessError) as raised:
            call()
        assert str(raised.value) == lo_refusal(request) + said
    assert phyreg.Phy("lo/1").read("BMSR").error == lo_refusal("SIOCGMIIREG")


@pytest.mark.skipif(os.geteuid() != 0 or not os.access("/usr/bin/setpriv", os.X_OK),
                    reason="not root, or no setpriv to give up CAP_NET_ADMIN with")
def test_without_cap_net_admin():
    script = "import phyreg\ntry:\n    phyreg.Phy('lo')\nexcept phyreg.AccessError as e:\n    print(e)"
    run = subprocess.run(["/usr/bin/setpriv", "--bounding-set=-net_admin", sys.executable, "-c", script],
                         capture_output=True, text=True,
                         env={**os.environ, "PYTHONPATH": os.path.dirname(os.path.dirname(phyreg.__file__))})
    assert run.stdout == DENIED + "\n", run.stderr


def test_the_interpreter_runs_while_a_phy_waits_for_its_device(tmp_path):
    # The dump behind the PHY is a pipe that this thread fills only once the
    # other one waits in it: with the lock held there, it never would.
    fifo = tmp_path / "port.dump"
    os.mkfifo(fifo)
    opened = []
    worker = threading.Thread(target=lambda: opened.append(phyreg.Phy.from_dump(fifo).read("macStatus")))
    faulthandler.dump_traceback_later(60, exit=True)
    try:
        worker.start()
        with open(fifo, "w") as pipe:
            pipe.write(PORT1.read_text())
        worker.join()
    finally:
        faulthandler.cancel_dump_traceback_later()
    assert opened[0].word == 0


def test_phys_on_several_threads(tmp_path):
    expected = [(r.name, r.word) for r in phyreg.Phy.from_dump(PORT1).read()]
    results, errors = [], []

    def session(n):
        try:
            phy = phyreg.Phy.from_dump(shutil.copy(PORT1, tmp_path / f"port{n}.dump"), trace=lambda a: None)
            for _ in range(50):
                results.append([(r.name, r.word) for r in phy.read()])
                phy.write("macSpecificControl2", defaultMacSpeed=6)
        except Exception as e:  # noqa: BLE001 - said below
            errors.append(e)

    shared = phyreg.Phy.from_dump(PORT1)
    threads = [threading.Thread(target=session, args=(n,)) for n in range(8)]
    threads += [threading.Thread(target=lambda: [results.append([(r.name, r.word) for r in shared.read()])
                                                 for _ in range(50)]) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert errors == [] and len(results) == 12 * 50 and all(r == expected for r in results)


def test_a_trace_error_is_raised_in_the_call_it_traced_alone():
    # One Phy, its trace raising for the calls of every other thread: each
    # of those raises its own exception, every other call returns.
    local = threading.local()

    class Marked(Exception):
        pass

    def trace(access):
        if getattr(local, "marker", None) is not None:
            raise local.marker

    shared = phyreg.Phy.from_dump(PORT1, trace=trace)
    expected = [(r.name, r.word) for r in shared.read("BMSR", "macStatus", "temperature")]
    wrong = []

    def session(n):
        for i in range(200):
            local.marker = Marked(n, i) if n % 2 else None
            try:
                records = shared.read("BMSR", "macStatus", "temperature")
            except Marked as e:
                if e is not local.marker:
                    wrong.append((n, i, "raised another's", e.args))
                continue
            except Exception as e:  # noqa: BLE001 - said below
                wrong.append((n, i, "raised", e))
                continue
            if local.marker is not None:
                wrong.append((n, i, "returned"))
            elif [(r.name, r.word) for r in records] != expected:
                wrong.append((n, i, "read", records))

    threads = [threading.Thread(target=session, args=(n,)) for n in range(16)]
    for t in threads:
        t.start()
    for t in threads:
        t.join(timeout=60)
    assert not any(t.is_alive() for t in threads)
    assert wrong == []
