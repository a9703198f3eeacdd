# Odd inputs to every entry point, drawn from a fixed seed: each call gives
# a result or raises one of the errors a caller expects, and never takes
# the interpreter down.
import io
import random
import shutil

import pytest

import phyreg
from conftest import PORT1

EXPECTED = (phyreg.Error, TypeError, ValueError, KeyError, OSError, AttributeError, UnicodeError, OverflowError)

TEXTS = ["", " ", "0", "0x", "0b2", "-1", "4294967296", "0xffffffff", "0x10000", "BMCR", "copperStatus1", "Speed",
         "speed", "copperSpeed1000m", "'copperSpeed1000m'", "'", "''", "::", "ZovIvidov::", "Qim::U1", "value",
         "temperature", "\x00", "\x1b[31m", "é", "\udcff", "x" * 5000, "0:17 0x8c00", "0x0011: 0xac00", "#",
         "file:", "file:-", "lo/", "lo/x", "/", "eth0/99999999999"]
NUMBERS = [0, 1, 2, 3, -1, 0xFFFF, 0x10000, 2**21, 2**32, -(2**64), 2**100, True]
OTHERS = [None, 1.5, b"0x1", [], {}, object(), phyreg.Access.RW]


def odd(rng):
    kind = rng.randrange(3)
    pool = TEXTS if kind == 0 else NUMBERS if kind == 1 else OTHERS
    return rng.choice(pool)


def dump_text(rng):
    tokens = ["0:17", "0x8c00", "2:19", "0x0013:", "0x10000", "#", ":", " ", "\t", "\n", "\r\n", "\x00", "x",
              "0:22", "6", "99999999999", "é", "\xff"]
    return "".join(rng.choice(tokens) for _ in range(rng.randrange(60)))


def attempt(call):
    try:
        result = call()
        if isinstance(result, phyreg.dump.Reader):
            list(result)
    except EXPECTED:
        pass


CALLS = {
    "decode": lambda rng: phyreg.decode(odd(rng), odd(rng)),
    "Register": lambda rng: phyreg.Register(odd(rng)),
    "Register call": lambda rng: phyreg.Register(rng.choice(["BMCR", "Address", "PortId", "Temperature"]))(odd(rng)),
    "replace": lambda rng: phyreg.decode(rng.choice(["CopperStatus1", "Temperature", "Address"]), 0).replace(
        **{rng.choice(["speed", "link", "value", "temperature", "devAddr", "nope", "\x00"]): odd(rng)}),
    "attribute": lambda rng: getattr(phyreg.decode("Temperature", rng.randrange(65536)), str(odd(rng))),
    "Clause22Address": lambda rng: phyreg.Clause22Address(odd(rng), odd(rng)),
    "dump.read text": lambda rng: phyreg.dump.read(io.StringIO(dump_text(rng)), format=rng.choice([None, "native", "mdio"])),
    "dump.read bytes": lambda rng: phyreg.dump.read(io.BytesIO(bytes(rng.randrange(256) for _ in range(80)))),
    "dump.read options": lambda rng: phyreg.dump.read(io.StringIO("0:1 1\n"), format=odd(rng), page=odd(rng)),
    "dump.read file": lambda rng: phyreg.dump.read(odd(rng)),
    "dump.write": lambda rng: phyreg.dump.write([(odd(rng), odd(rng), odd(rng))], io.StringIO()),
    # Written to file objects only (and what is neither a path nor a file): a path would be created.
    "dump.write items": lambda rng: phyreg.dump.write(rng.choice([{odd(rng): odd(rng)}, [odd(rng)], odd(rng)]),
                                                      rng.choice([io.StringIO(), io.BytesIO(), None, 1.5, object()])),
    "diff": lambda rng: phyreg.diff(io.StringIO(dump_text(rng)), io.StringIO(dump_text(rng))),
    "compare": lambda rng: [item == odd(rng) or item != odd(rng) for item in (
        phyreg.Register("BMCR"), phyreg.map()[0], phyreg.Clause22Address(1, 2), phyreg.decode("BMCR", 0),
        phyreg.Access.RW, phyreg.Register("BMCR").fields[0])],
    "Phy": lambda rng: phyreg.Phy(rng.choice(["file:", "lo/", "phyreg-none", "/"]) + str(odd(rng))),
}


@pytest.mark.parametrize("name", CALLS)
def test_odd_inputs(name):
    rng = random.Random(name)
    for _ in range(300):
        attempt(lambda: CALLS[name](rng))


def test_odd_writes_to_a_dump_backed_phy(tmp_path):
    rng = random.Random(22)
    phy = phyreg.Phy.from_dump(shutil.copy(PORT1, tmp_path / "port1.dump"), trace=lambda a: None)
    for _ in range(300):
        name = rng.choice(["BMCR", "pageReg", "macSpecificControl2", "temperature", "nope", str(odd(rng))])
        attempt(lambda: phy.write(name, **{rng.choice(["duplex", "defaultMacSpeed", "value", "x"]): odd(rng)}))
        attempt(lambda: phy.write(name, odd(rng)))
        attempt(lambda: phy.read(name, str(odd(rng))))
    assert phy.read("pageReg").word in range(65536)
