# Register values: decoded, changed by replace(), compared, and refused
# with each error class and the library's (or the tool's) exact message.
import io
import sys

import pytest

import phyreg
from conftest import PORT1

Speed = phyreg.Register("CopperStatus1").fields[0].enum


def test_a_decoded_word():
    r = phyreg.decode("CopperStatus1", 0x8C00)
    assert r.speed is Speed.copperSpeed1000m and (r.link, r.jabber) == (1, 0)
    assert r.as_dict() == {"speed": Speed.copperSpeed1000m, "speedResolved": 1, "link": 1, "transmitPause": 0,
                           "receivePause": 0, "mdiCrossover": 0, "downshift": 0, "energyDetect": 0, "globalLink": 0,
                           "dtePowerStatus": 0, "polarity": 0, "jabber": 0}
    assert (int(r), repr(r), hex(r)) == (0x8C00, "phyreg.decode('CopperStatus1', 0x8c00)", "0x8c00")
    assert str(r) == ("CopperStatus1(0x8c00: speed=copperSpeed1000m, speedResolved=1, link=1, transmitPause=0, "
                      "receivePause=0, mdiCrossover=0, downshift=0, energyDetect=0, globalLink=0, dtePowerStatus=0, "
                      "polarity=0, jabber=0)")
    assert r.word == 0x8C00 and r.register == phyreg.Register("CopperStatus1")
    assert {"speed", "link", "as_dict", "replace"} <= set(dir(r))
    t = phyreg.decode("Temperature", 0x1F3C)
    assert (t.temperature, t.valid, t.samplesToAvg, t.samplingRate) == (35, True, 3, 7)


@pytest.mark.parametrize("made", [
    lambda: phyreg.decode("CopperStatus1", 0x8C00),
    lambda: phyreg.decode("copperStatus1", "0x8c00"),
    lambda: phyreg.decode("ZovIvidov::CopperStatus1", "0b1000110000000000"),
    lambda: phyreg.Register("CopperStatus1")(35840),
    lambda: phyreg.decode("CopperStatus1", 0).replace(speed="copperSpeed1000m", speedResolved=1, link=1),
])
def test_equal_and_hashed_by_type_and_word(made):
    r = phyreg.decode("CopperStatus1", 0x8C00)
    assert made() == r and hash(made()) == hash(r)
    assert r != phyreg.decode("CopperStatus1", 0x8C01) and r != phyreg.decode("QsgmiiSpecificStatus", 0x8C00)
    assert r != 0x8C00  # a value equals values only


@pytest.mark.parametrize("name, word, fields, expected", [
    ("CopperStatus1", 0x8C00, {"speed": "copperSpeed100m", "link": 0}, 0x4800),
    ("CopperStatus1", 0x8C00, {"speed": 1}, 0x4C00),
    ("CopperStatus1", 0x8C00, {"speed": Speed.copperSpeed10m}, 0x0C00),
    ("CopperStatus1", 0x8C00, {"speed": "'copperSpeed10m'"}, 0x0C00),
    ("CopperStatus1", 0x8C00, {"speed": "3"}, 0xCC00),
    ("BMCR", 0x1140, {"restartAneg": 1}, 0x1340),
    ("BMCR", 0x1140, {"restartAneg": True, "anegEnable": "0b0"}, 0x0340),
    ("MacSpecificControl2", 0x1046, {"defaultMacSpeed": 5}, 0x1045),
    ("Address", 0x51234, {"devAddr": 3, "address": 0xFFFF}, 0x3FFFF),
    ("BMCR", 0x1140, {"value": 0x2100, "duplex": 1}, 0x2100 | 0x0100),  # in order, the word first
    ("BMCR", 0x1140, {}, 0x1140),
])
def test_replace(name, word, fields, expected):
    before = phyreg.decode(name, word)
    assert int(before.replace(**fields)) == expected
    assert int(before) == word


@pytest.mark.parametrize("call, error, message", [
    # A number or word out of range: the library's message, else the tool's.
    (lambda: phyreg.decode("BMCR", 0x1FFFF), phyreg.RangeError, "register word 0x1ffff is wider than 16 bits"),
    (lambda: phyreg.Register("BMCR")("0x10000"), phyreg.RangeError, "register word 0x10000 is wider than 16 bits"),
    (lambda: phyreg.decode("Address", 0x200000), phyreg.RangeError, "Address::value < 0 or > 0x1fffff not allowed"),
    (lambda: phyreg.decode("PortId", 4), phyreg.RangeError, "PortId::value < 0 or > 3 not allowed"),
    (lambda: phyreg.decode("BMCR", 2**32), phyreg.RangeError, "number above 32 bits: 4294967296"),
    (lambda: phyreg.decode("BMCR", -1), phyreg.RangeError, "U32::value < 0 or > 0xffffffff not allowed"),
    (lambda: phyreg.decode("BMCR", "0x"), phyreg.RangeError, "no digits in number: 0x"),
    (lambda: phyreg.decode("BMCR", 0).replace(duplex=2), phyreg.RangeError, "U1::value < 0 or > 0x01 not allowed"),
    (lambda: phyreg.decode("BMCR", 0).replace(duplex=-1), phyreg.RangeError, "U1::value < 0 or > 0x01 not allowed"),
    (lambda: phyreg.decode("MacSpecificControl2", 0).replace(defaultMacSpeed=8), phyreg.RangeError,
     "U3::value < 0 or > 0x07 not allowed"),
    (lambda: phyreg.decode("Address", 0).replace(address=2**16), phyreg.RangeError,
     "U16::value < 0 or > 0xffff not allowed"),
    (lambda: phyreg.decode("BMCR", 0).replace(duplex="x"), phyreg.RangeError, "not a number: x"),
    (lambda: phyreg.decode("BMCR", 0).replace(value=0x10000), phyreg.RangeError,
     "register word 0x10000 is wider than 16 bits"),
    (lambda: phyreg.Clause22Address(256, 0), phyreg.RangeError, "U8::value < 0 or > 0xff not allowed"),
    # An unknown name.
    (lambda: phyreg.decode("Nope", 1), phyreg.UnknownNameError, "unknown type: Nope"),
    (lambda: phyreg.Register("Speed"), phyreg.UnknownNameError,
     "ambiguous type: Speed (ZovIvidov::CopperStatus1::Speed, ZovIvidov::QsgmiiSpecificStatus::Speed)"),
    (lambda: phyreg.Register("U1"), phyreg.UnknownNameError, "U1 is a framework type (Qim::U1), not a register type"),
    (lambda: phyreg.Register("pageReg"), phyreg.UnknownNameError,
     "pageReg (page 0, register 22) has no modelled register type"),
    (lambda: phyreg.Register("Constants"), phyreg.UnknownNameError, "ZodErudadIzeve::Constants has no value word"),
    (lambda: phyreg.decode("BMCR", 0).replace(nope=1), phyreg.UnknownNameError, "CopperControl has no field nope"),
    (lambda: phyreg.decode("CopperStatus1", 0).replace(speed="copperSpeedFast"), phyreg.UnknownNameError,
     "CopperStatus1::Speed has no enumerator copperSpeedFast: copperSpeed10m 0, copperSpeed100m 1, copperSpeed1000m 2, "
     "copperSpeedInvalid 3"),
    (lambda: phyreg.decode("CopperStatus1", 0).replace(speed=9), phyreg.RangeError,
     "CopperStatus1::Speed has no enumerator 9: copperSpeed10m 0, copperSpeed100m 1, copperSpeed1000m 2, "
     "copperSpeedInvalid 3"),
    # Any other refusal: the tool's wording.
    (lambda: phyreg.decode("Temperature", 0).replace(temperature=1), phyreg.Error,
     "temperature=1: temperature is read-only"),
    # Not a value at all: Python's own errors.
    (lambda: phyreg.decode("BMCR", 1.5), phyreg.RangeError, "junk at column 1 in number 1.5"),
    (lambda: phyreg.decode("BMCR", None), TypeError, "a word must be an int or a str, not NoneType"),
    (lambda: phyreg.decode(7, 1), TypeError, "a type name must be a str, not int"),
    (lambda: phyreg.decode("BMCR"), TypeError, "decode() takes 2 arguments (1 given)"),
    (lambda: phyreg.decode("BMCR", 0).replace(duplex=None), TypeError, "duplex takes an int or a str, not NoneType"),
    (lambda: phyreg.decode("BMCR", 0).replace(1), TypeError, "replace() takes fields by name only: replace(speed=...)"),
    (lambda: phyreg.decode("BMCR", 0).nope, AttributeError, "'phyreg.RegisterValue' object has no attribute 'nope'"),
    (lambda: phyreg.RegisterValue(), TypeError, "cannot create 'phyreg.RegisterValue' instances"),
])
def test_refusals(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert type(raised.value) is error
    assert str(raised.value) == message


def word_refused(n):
    """The refusal of an int too long for the interpreter's decimal: a negative one as the library's U32 refuses
    any, a positive one as the engine refuses its hexadecimal text as a WORD."""
    return "U32::value < 0 or > 0xffffffff not allowed" if n < 0 else "number above 32 bits: " + hex(n)[:60] + "..."


WORDS = {
    "decode": lambda n: phyreg.decode("CopperStatus1", n),
    "Register call": lambda n: phyreg.Register("BMCR")(n),
    "Phy.write": lambda n: phyreg.Phy.from_dump(PORT1).write("BMCR", n),
    "Clause22Address": lambda n: phyreg.Clause22Address(0, n),
    "dump.write": lambda n: phyreg.dump.write([(0, 0, n)], io.StringIO()),
}
VALUES = {
    "replace value": lambda n: phyreg.decode("BMCR", 0).replace(value=n),
    "Phy.write value": lambda n: phyreg.Phy.from_dump(PORT1).write("BMCR", value=n),
}
FIELDS = {
    "replace": lambda n: phyreg.decode("BMCR", 0).replace(duplex=n),
    "Phy.write fields": lambda n: phyreg.Phy.from_dump(PORT1).write("BMCR", duplex=n),
}


@pytest.mark.parametrize("name", [*WORDS, *VALUES, *FIELDS])
def test_a_number_of_any_size(name):
    # Never the interpreter's ValueError for its digit limit: a word or value
    # refused as its hexadecimal text is, a field's number as the field
    # refuses any it cannot hold.
    call = {**WORDS, **VALUES, **FIELDS}[name]
    refused = (lambda n: "U1::value < 0 or > 0x01 not allowed") if name in FIELDS else word_refused
    for n in (10**5000, -10**5000, 2**100000):
        with pytest.raises(phyreg.RangeError) as raised:
            call(n)
        assert str(raised.value) == refused(n)
    limit = sys.get_int_max_str_digits()
    try:
        sys.set_int_max_str_digits(640)  # the interpreter's limit, lowered: so is what it is asked to write
        with pytest.raises(phyreg.RangeError) as raised:
            call(10**700)
        assert str(raised.value) == refused(10**700)
    finally:
        sys.set_int_max_str_digits(limit)
    # One it writes in decimal is refused as before, quoting its digits.
    with pytest.raises(phyreg.Error) as raised:
        call(10**4000)
    if name in FIELDS:
        assert str(raised.value) == refused(10**4000)
    else:
        assert str(raised.value).endswith("number above 32 bits: " + str(10**4000)[:60] + "...")
        assert name in VALUES or type(raised.value) is phyreg.RangeError


@pytest.mark.parametrize("error, bases", [
    (phyreg.RangeError, (phyreg.Error, ValueError)),
    (phyreg.UnknownNameError, (phyreg.Error, KeyError)),
    (phyreg.AccessError, (phyreg.Error, OSError)),
    (phyreg.DumpError, (phyreg.Error, ValueError)),
])
def test_error_classes(error, bases):
    assert all(issubclass(error, base) for base in bases)
    assert str(error("the message")) == "the message"
