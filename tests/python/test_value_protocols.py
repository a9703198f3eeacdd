# Values as Python's protocols expect them: str, repr that evaluates back,
# format, a notebook's table, equality and hashing by value, pickling and
# copying (across processes too), a register called with fields, and words
# taken as int() takes them, each refusal with its exact message.
import copy
import io
import multiprocessing
import pickle

import pytest

import phyreg
from conftest import PORT1, SAMPLES, SOURCE

COMPILED = [r for t in phyreg.types() if isinstance(r := getattr(phyreg, t.rpartition("::")[2], None), phyreg.Register)]
IEEE = [e.type for e in phyreg.map(model="ieee802.3") if e.type is not None and e.type.model.name == "ieee802.3"]


def test_str_format_and_html():
    v = phyreg.decode("CopperStatus1", 0x8C00)
    assert str(v).startswith("CopperStatus1(0x8c00: speed=copperSpeed1000m, speedResolved=1, link=1, ")
    assert str(phyreg.decode("Temperature", 0x1F3C)) == (
        "Temperature(0x1f3c: samplesToAvg=3, samplingRate=7, temperature=35, valid=True)")
    assert [f"{v:#06x}", f"{v:d}", f"{v:>8X}", f"{v:_b}", f"{v}", format(v)] == [
        "0x8c00", "35840", "    8C00", "1000_1100_0000_0000", str(v), str(v)]
    html = v._repr_html_()
    assert html.startswith("<table>") and "<caption>CopperStatus1 0x8c00</caption>" in html
    for f in v.register.fields:
        bits = str(f.bits[0]) if f.bits[0] == f.bits[1] else f"{f.bits[0]}..{f.bits[1]}"
        value = getattr(v, f.name)
        shown = value.name if f.enum else str(value)
        assert f"<tr><td>{f.name}</td><td>{bits}</td><td>{f.access}</td><td>{shown}</td></tr>" in html
    assert "<tr><td>temperature</td><td></td><td></td><td>35</td></tr>" in phyreg.decode("Temperature", 0x1F3C)._repr_html_()


@pytest.mark.parametrize("register", COMPILED + IEEE, ids=lambda r: r.name)
def test_repr_evaluates_back_and_pickles(register):
    for word in (0, 1, 0x8C00, 0xFFFF):
        try:
            v = register(word)
        except phyreg.RangeError:  # PortId's word is 2 bits
            continue
        back = eval(repr(v), {"phyreg": phyreg})
        assert back == v and hash(back) == hash(v)
        assert pickle.loads(pickle.dumps(v)) == v and copy.copy(v) is v and copy.deepcopy(v) is v
    assert pickle.loads(pickle.dumps(register)) == register and copy.deepcopy(register) is register


def test_reprs():
    assert repr(phyreg.decode("BMCR", 0x1140)) == "phyreg.decode('CopperControl', 0x1140)"
    assert repr(phyreg.decode("Address", 0x51234)) == "phyreg.decode('Address', 0x51234)"
    assert repr(phyreg.decode("pmaStatus1", 6, model="ieee802.3")) == (
        "phyreg.decode('pmaStatus1', 0x0006, model='ieee802.3')")
    board = str(SOURCE / "examples" / "board.yaml")
    v = phyreg.Model.load(board).register("globalIntReg")(1)
    assert repr(v) == f"phyreg.decode('globalIntReg', 0x0001, model={board!r})"
    back = eval(repr(v), {"phyreg": phyreg})  # the file read again: a model of its own
    assert (back.register.name, back.word, back.as_dict()) == (v.register.name, v.word, v.as_dict())


def test_the_module_holds_each_register_and_its_enumerations():
    registers = []
    for t in phyreg.types():
        try:
            registers.append(phyreg.Register(t))
        except phyreg.UnknownNameError:  # an enumeration, a framework type
            pass
    assert COMPILED == registers and len(COMPILED) == 17
    for r in COMPILED:
        assert getattr(phyreg, r.short_name) is r == phyreg.Register(r.name)
        assert pickle.loads(pickle.dumps(r)) is r
        for f in r.fields:
            if f.enum:
                assert getattr(r, f.enum.__name__) is f.enum
                assert f"{f.enum.__module__}.{f.enum.__qualname__}" == f"phyreg.{r.short_name}.{f.enum.__name__}"
    speed = phyreg.decode("CopperStatus1", 0x8C00).speed
    assert phyreg.CopperStatus1.Speed is type(speed) is phyreg.CopperStatus1["speed"].enum
    assert pickle.loads(pickle.dumps(speed)) is speed and copy.deepcopy(speed) is speed


@pytest.mark.parametrize("call, word", [
    (lambda: phyreg.Register("CopperControl")(restartAneg=1), 0x0200),
    (lambda: phyreg.Register("CopperControl")(), 0),
    (lambda: phyreg.CopperControl(0x1140, duplex=0, speedSelectLsb=1), 0x3040),
    (lambda: phyreg.CopperStatus1(speed="copperSpeed100m", link=True), 0x4400),
    (lambda: phyreg.CopperStatus1(speed=phyreg.CopperStatus1.Speed.copperSpeed1000m), 0x8000),
    (lambda: phyreg.CopperControl(0x1140, value=0x2100, duplex=1), 0x2100 | 0x0100),
    # Words as int() takes them.
    (lambda: phyreg.decode("BMCR", " 0x8c00 "), 0x8C00),
    (lambda: phyreg.decode("BMCR", "\t35840\n"), 0x8C00),
    (lambda: phyreg.decode("BMCR", phyreg.decode("CopperStatus1", 0x8C00)), 0x8C00),
    (lambda: phyreg.decode("BMCR", phyreg.CopperStatus1.Speed.copperSpeed1000m), 2),
    (lambda: phyreg.Register("BMCR")(phyreg.decode("BMCR", 0x1140)), 0x1140),
])
def test_a_value_made_by_calling_its_register(call, word):
    v = call()
    assert type(v) is phyreg.RegisterValue and int(v) == word


def test_a_value_is_written_as_its_word():
    v = phyreg.decode("CopperControl", 0x2100)
    out = io.StringIO()
    phyreg.dump.write({(0, 0): v}, out)
    assert out.getvalue() == "0:0 0x2100  # copperControl\n"
    result = phyreg.Phy.from_dump(PORT1).write("BMCR", v)
    assert result.written.word == 0x2100 and result.written.value == v


@pytest.mark.parametrize("call, error, message", [
    (lambda: phyreg.decode("CopperStatus1", 0).replace(speed=4), phyreg.RangeError,
     "CopperStatus1::Speed has no enumerator 4: copperSpeed10m 0, copperSpeed100m 1, copperSpeed1000m 2, "
     "copperSpeedInvalid 3"),
    (lambda: phyreg.CopperStatus1(speed=-1), phyreg.RangeError,
     "CopperStatus1::Speed has no enumerator -1: copperSpeed10m 0, copperSpeed100m 1, copperSpeed1000m 2, "
     "copperSpeedInvalid 3"),
    (lambda: phyreg.decode("CopperStatus1", 1.0), phyreg.RangeError, "junk at column 1 in number 1.0"),
    (lambda: phyreg.decode("CopperStatus1", -1), phyreg.RangeError, "U32::value < 0 or > 0xffffffff not allowed"),
    (lambda: phyreg.CopperStatus1(-5), phyreg.RangeError, "U32::value < 0 or > 0xffffffff not allowed"),
    (lambda: phyreg.decode("BMCR", " 0x "), phyreg.RangeError, "no digits in number: 0x"),
    (lambda: phyreg.dump.write({(0, 17): -1}, io.StringIO()), phyreg.RangeError,
     "U32::value < 0 or > 0xffffffff not allowed"),
    (lambda: phyreg.CopperControl(nope=1), phyreg.UnknownNameError, "CopperControl has no field nope"),
    (lambda: phyreg.CopperControl(0x10000), phyreg.RangeError, "register word 0x10000 is wider than 16 bits"),
    (lambda: phyreg.CopperControl.field("nope"), phyreg.UnknownNameError, "CopperControl has no field nope"),
    (lambda: phyreg.CopperStatus1["sped"], phyreg.UnknownNameError,
     "CopperStatus1 has no field sped; did you mean speed?"),
    (lambda: phyreg.CopperStatus1.Sped, AttributeError, "'Register' object has no attribute 'Sped'"),
    (lambda: phyreg.CopperControl(1, 2), TypeError, "__call__() takes at most 1 positional argument (2 given)"),
    (lambda: phyreg.CopperControl(None), TypeError, "a word must be an int or a str, not NoneType"),
    (lambda: phyreg.CopperControl.field(3), TypeError, "a field name must be a str, not int"),
])
def test_refusals(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert type(raised.value) is error and str(raised.value) == message


def test_the_tool_refuses_an_enumerator_number_alike(tool):
    run = tool.run("set", "CopperStatus1", "0", "speed=4")
    with pytest.raises(phyreg.RangeError) as raised:
        phyreg.decode("CopperStatus1", 0).replace(speed=4)
    assert run.stderr == f"phyreg: speed=4: {raised.value}\n"


def dump_error():
    with pytest.raises(phyreg.DumpError) as raised:
        phyreg.diff(io.StringIO("0:17 0x8c00\nbad\n"), PORT1)
    return raised.value


def model_error():
    with pytest.raises(phyreg.ModelError) as raised:
        phyreg.Model.load(SAMPLES / "bad" / "typo.yaml")
    return raised.value


def equal_twice():
    """Pairs of objects made twice from the same input: equal, and hashed alike."""
    phy = phyreg.Phy.from_dump(PORT1)
    lines = "0:17 0x8c00\nbad\n0:0 0x1140\n"
    return {
        "record": (phy.read("copperStatus1"), phyreg.Phy.from_dump(PORT1).read("copperStatus1")),
        "records": (tuple(phy.read()), tuple(phyreg.Phy.from_dump(PORT1).read())),
        "dump records": tuple(tuple(phyreg.dump.read(io.StringIO(lines))) for _ in range(2)),
        "field": (phyreg.CopperStatus1.fields[0], phyreg.Register("copperStatus1")["speed"]),
        "differences": tuple(tuple(phyreg.diff(SAMPLES / "port0.dump", SAMPLES / "port0-later.dump")) for _ in range(2)),
        "snapshot": (phy.snapshot(), phy.snapshot()),
    }


@pytest.mark.parametrize("name", ["record", "records", "dump records", "field", "differences", "snapshot"])
def test_equal_and_hashed_by_value(name, monkeypatch):
    monkeypatch.setenv("SOURCE_DATE_EPOCH", "0")
    a, b = equal_twice()[name]
    assert a == b and hash(a) == hash(b) and not (a != b)
    assert a != object()


def test_unequal_by_value():
    phy = phyreg.Phy.from_dump(PORT1)
    read = phy.read("copperControl")
    phy.write("copperControl", 0x2100)
    assert phy.read("copperControl") != read
    assert phyreg.CopperStatus1["speed"] != phyreg.CopperStatus1["link"]
    [first, refused, _] = phyreg.dump.read(io.StringIO("0:17 0x8c00\nbad\n0:17 0x8c00\n"))
    assert first != _ and first.line == 1 and refused != first  # the same word from another line


@pytest.mark.parametrize("made", [
    lambda: phyreg.decode("CopperStatus1", 0x8C00),
    lambda: phyreg.decode("pmaStatus1", 6, model="ieee802.3"),
    lambda: phyreg.decode("CopperStatus1", 0x8C00).speed,
    lambda: phyreg.Phy.from_dump(PORT1).read("copperStatus1"),
    lambda: phyreg.Phy.from_dump(PORT1).read("7.60"),
    lambda: phyreg.Phy.from_dump(PORT1).read("0:30"),
    lambda: list(phyreg.dump.read(io.StringIO("0:17 0x8c00\nbad\n"))),
    lambda: phyreg.CopperStatus1,
])
def test_pickled_and_copied(made):
    v = made()
    assert pickle.loads(pickle.dumps(v)) == v and copy.copy(v) == v and copy.deepcopy(v) == v


@pytest.mark.parametrize("made", [
    lambda: phyreg.RangeError("U1::value < 0 or > 0x01 not allowed"),
    lambda: phyreg.UnknownNameError("unknown type: Nope"),
    lambda: phyreg.AccessError("no such file"),
    dump_error,
    model_error,
])
def test_errors_pickled_and_copied(made):
    e = made()
    for back in (pickle.loads(pickle.dumps(e)), copy.copy(e), copy.deepcopy(e)):
        assert type(back) is type(e) and str(back) == str(e) and back.args == e.args
        assert vars(back) == vars(e)
    assert dump_error().refusals[0].error == "expected PAGE:OFFSET WORD or DEV.REG WORD: bad"


def fields_and_word(value):
    return value.as_dict(), value


def test_through_a_pool_of_processes():
    values = [phyreg.decode("CopperStatus1", w) for w in (0x0000, 0x4400, 0x8C00, 0xC000)]
    values += phyreg.Phy.from_dump(PORT1).read()
    with multiprocessing.get_context("fork").Pool(2) as pool:
        dicts = pool.map_async(pickle.loads, [pickle.dumps(v.as_dict()) for v in values[:4]]).get(120)
        back = pool.map_async(fields_and_word, values[:4]).get(120)
        records = pool.map_async(copy.copy, values[4:]).get(120)
    assert dicts == [v.as_dict() for v in values[:4]]
    assert back == [(v.as_dict(), v) for v in values[:4]]
    assert dicts[2]["speed"] is phyreg.CopperStatus1.Speed.copperSpeed1000m
    assert records == values[4:]
