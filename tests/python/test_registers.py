# What the library publishes, as the module gives it: types, registers with
# their fields, enumerations, the access kinds, the map and Clause22Address,
# held to the tool's output and to values written out here.
import enum

import pytest

import phyreg
from conftest import fields_of

REGISTERS = [e.type.name for e in phyreg.map() if e.type is not None] + ["ZovIvidov::Address"]
WORDS = [0x0000, 0xFFFF, 0x8C00, 0x5555, 0xAAAA, 0x1F3C]


def test_types_are_the_tools(tool):
    assert phyreg.types() == [line.split()[0] for line in tool.run("types").stdout.splitlines()]


@pytest.mark.parametrize("name", REGISTERS)
def test_fields_are_the_published_layout(tool, name):
    [published] = tool.json("decode", name, "0")
    fields = phyreg.Register(name).fields
    assert [(f.name, f.bits, f.mask, f.width, str(f.access)) for f in fields] == [
        (p["name"], (p["bits"]["hi"], p["bits"]["lo"]), p["bits"]["mask"], p["bits"]["hi"] - p["bits"]["lo"] + 1,
         p["access"]) for p in published["fields"]]
    assert all(f.type.endswith(p["type"]) for f, p in zip(fields, published["fields"]))
    assert str(phyreg.Register(name).access) == published["access"]


@pytest.mark.parametrize("name", REGISTERS)
def test_decode_gives_what_the_tool_decodes(tool, name):
    for word in WORDS:
        [expected] = tool.json("decode", name, str(word))
        value = phyreg.decode(name, word)
        shown = [f"{f['name']}={f['value']}" for f in expected["fields"]]
        shown += [f"{c['name']}={c['value']}" for c in expected["computed"]]
        assert int(value) == expected["word"]
        assert str(value) == f"{value.register.short_name}(0x{expected['word']:04x}: {', '.join(shown)})"
        assert fields_of(value) == {f["name"]: f["value"] for f in expected["fields"]}
        assert {c: getattr(value, c) for c in value.register.computed} == {
            c["name"]: c["value"] for c in expected["computed"]}


@pytest.mark.parametrize("name, full", [
    ("ZovIvidov::CopperStatus1", "ZovIvidov::CopperStatus1"),
    ("CopperStatus1", "ZovIvidov::CopperStatus1"),
    ("copperStatus1", "ZovIvidov::CopperStatus1"),
    ("BMCR", "ZovIvidov::CopperControl"),
    ("BMSR", "ZovIvidov::CopperStatus"),
    ("LPA", "ZovIvidov::PeerBaseAdv"),
    ("CTRL1000", "ZovIvidov::Control1000BaseT"),
    ("STAT1000", "ZovIvidov::Status1000BaseT"),
    ("Address", "ZovIvidov::Address"),
    ("PortId", "ZodErudadIzeve::PortId"),
])
def test_a_register_by_any_name_the_tool_takes(name, full):
    register = phyreg.Register(name)
    assert register.name == full
    assert register == phyreg.Register(full) and hash(register) == hash(phyreg.Register(full))


@pytest.mark.parametrize("name, short, width, access, fields, computed, entry", [
    ("BMSR", "CopperStatus", 16, "RO", ["anegComplete", "remoteFaultLh", "linkStatusLl", "jabberLh"], [],
     "copperStatus"),
    ("Temperature", "Temperature", 16, "RW", ["samplesToAvg", "samplingRate"], ["temperature", "valid"],
     "temperature"),
    ("Address", "Address", 21, "RW", ["devAddr", "address"], [], None),
    ("PortId", "PortId", None, None, [], [], None),
])
def test_a_registers_shape(name, short, width, access, fields, computed, entry):
    register = phyreg.Register(name)
    assert (register.short_name, register.width, register.access) == (short, width, access)
    assert [f.name for f in register.fields] == fields
    assert register.computed == computed
    assert (register.entry and register.entry.name) == entry


@pytest.mark.parametrize("register, field, enumerators, qualname", [
    ("CopperStatus1", "speed",
     {"copperSpeedInvalid": 3, "copperSpeed1000m": 2, "copperSpeed100m": 1, "copperSpeed10m": 0},
     "CopperStatus1.Speed"),
    ("QsgmiiSpecificStatus", "speed",
     {"qsgmiiSpeedInvalid": 3, "qsgmiiSpeed1000m": 2, "qsgmiiSpeed100m": 1, "qsgmiiSpeed10m": 0},
     "QsgmiiSpecificStatus.Speed"),
    ("BMSR", "linkStatusLl", {}, None),
])
def test_enumerations(register, field, enumerators, qualname):
    [f] = [f for f in phyreg.Register(register).fields if f.name == field]
    assert f.enumerators == enumerators
    if qualname is None:
        assert f.enum is None
        return
    assert issubclass(f.enum, enum.IntEnum) and f.enum.__qualname__ == qualname
    assert {m.name: m.value for m in f.enum} == enumerators


def test_access_kinds_are_strings():
    assert [str(a) for a in phyreg.Access] == ["RW", "RO", "LH", "LL", "RC", "SC"]
    assert phyreg.Access.SC == "SC" and phyreg.Access("LH") is phyreg.Access.LH
    [restart] = [f for f in phyreg.Register("BMCR").fields if f.name == "restartAneg"]
    assert restart.access is phyreg.Access.SC


def test_the_map_is_the_tools(tool):
    [published] = tool.json("map")
    # The tool's offset is a page's; a Clause 45 register's is its device's register here.
    assert [(e.model, e.name, e.page, e.offset if e.page is not None else None, e.cl45, e.type and e.type.name, e.ieee)
            for e in phyreg.map()] == [
        (p["model"], p["entry"], p["page"], p["offset"], p["cl45"], p["type"], p["ieee"]) for p in published["entries"]]


@pytest.mark.parametrize("page, offset, cl45", [(0, 0, 0x38000), (0, 17, 0x38011), (4, 26, 0x3809A),
                                                (6, 27, 0x380DB), (255, 255, 0x3A0DF)])
def test_clause22_addresses(page, offset, cl45):
    address = phyreg.Clause22Address(page, offset)
    assert (address.page, address.offset, address.cl45) == (page, offset, cl45)
    assert address == phyreg.Clause22Address(page, offset) and hash(address) == hash(phyreg.Clause22Address(page, offset))
    assert str(address) == f"Value('ZovIvidov::Clause22Address', ** {{'page': {page}, 'offset': {offset}}})"
