# Every public class and function of phyreg, used as a typed script would
# use it.  `mypy --strict` holds the stubs to each assert_type, and to the
# refusals marked `type: ignore[...]` (under --strict an ignore that is not
# needed is itself an error); run, the script holds the runtime to the
# kinds the stubs name.
#
# usage: every_class.py SOURCE_DIR
import enum
import pathlib
import sys
import tempfile
from collections.abc import Callable, Sequence
from typing import Any, assert_type

import phyreg
import phyreg.dump


def holds(value: object, *kinds: type | None) -> None:
    """The value is of one of the kinds its stub names (None for None)."""
    assert any(value is None if k is None else isinstance(value, k) for k in kinds), (value, kinds)


def a_field(field: phyreg.Field) -> None:
    assert_type(field.name, str)
    assert_type(field.bits, tuple[int, int])
    assert_type(field.mask, int)
    assert_type(field.width, int)
    assert_type(field.access, phyreg.Access)
    assert_type(field.type, str)
    assert_type(field.description, str | None)
    assert_type(field.enumerators, dict[str, int])
    assert_type(field.enum, type[enum.IntEnum] | None)
    holds(field.bits, tuple)
    holds(field.access, phyreg.Access)
    holds(field.description, str, None)
    holds(field.enumerators, dict)
    if field.enum is not None:
        # Checked here, not skipped: an enumeration class's members.
        member = field.enum[next(iter(field.enumerators))]
        assert_type(member, enum.IntEnum)
        holds(member, enum.IntEnum)
        assert field.enum.__members__.keys() == field.enumerators.keys()


def a_register(register: phyreg.Register) -> phyreg.RegisterValue:
    assert_type(register.name, str)
    assert_type(register.short_name, str)
    assert_type(register.width, int | None)
    assert_type(register.access, phyreg.Access | None)
    assert_type(register.description, str | None)
    assert_type(register.ieee, str | None)
    assert_type(register.reset, int | None)
    assert_type(register.fields, list[phyreg.Field])
    assert_type(register.computed, list[str])
    assert_type(register.entry, phyreg.MapEntry | None)
    assert_type(register.model, phyreg.Model | None)
    holds(register.width, int, None)
    holds(register.entry, phyreg.MapEntry, None)
    holds(register.model, phyreg.Model, None)
    for field in register.fields:
        a_field(field)
    return register(0)


def a_value(value: phyreg.RegisterValue) -> None:
    """A CopperStatus1 value."""
    assert_type(value.word, int)
    assert_type(value.register, phyreg.Register)
    assert_type(value.as_dict(), dict[str, int])
    assert_type(value.replace(speed="copperSpeed100m", link=0), phyreg.RegisterValue)
    assert_type(value.link, Any)  # a field, through the value's attribute lookup
    assert_type(int(value), int)
    assert_type(hex(value), str)
    assert_type(hash(value), int)
    holds(value.register, phyreg.Register)
    holds(value.speed, enum.IntEnum)


def an_entry(entry: phyreg.MapEntry) -> None:
    assert_type(entry.name, str)
    assert_type(entry.page, int | None)
    assert_type(entry.offset, int)
    assert_type(entry.place, str)
    assert_type(entry.cl45, int | None)
    assert_type(entry.ieee, str | None)
    assert_type(entry.model, str)
    assert_type(entry.read_whole, bool)
    assert_type(entry.type, phyreg.Register | None)
    holds(entry.page, int, None)
    holds(entry.cl45, int, None)
    holds(entry.read_whole, bool)
    holds(entry.type, phyreg.Register, None)


def a_model(model: phyreg.Model) -> None:
    assert_type(model.name, str)
    assert_type(model.description, str | None)
    assert_type(model.file, str | None)
    assert_type(model.identifiers, list[tuple[int, int]])
    assert_type(model.extends, list[str])
    assert_type(model.page_register, int | None)
    assert_type(model.shadowed, list[str])
    assert_type(model.registers, list[phyreg.MapEntry])
    assert_type(model.register("BMCR"), phyreg.Register)
    assert_type(model.export(), str)
    holds(model.identifiers, list)
    holds(model.page_register, int, None)
    holds(model.registers[0], phyreg.MapEntry)


def a_record(record: phyreg.Record) -> None:
    assert_type(record.name, str | None)
    assert_type(record.page, int | None)
    assert_type(record.offset, int | None)
    assert_type(record.device, int | None)
    assert_type(record.place, str | None)
    assert_type(record.word, int | None)
    assert_type(record.value, phyreg.RegisterValue | None)
    assert_type(record.type, phyreg.Register | None)
    assert_type(record.error, str | None)
    assert_type(record.line, int | None)
    holds(record.word, int, None)
    holds(record.value, phyreg.RegisterValue, None)
    holds(record.type, phyreg.Register, None)
    holds(record.line, int, None)
    if record.value is not None and record.value.register.short_name == "CopperStatus1":
        a_value(record.value)


def a_refused_line(refused: phyreg.RefusedLine) -> None:
    assert_type(refused.line, int)
    assert_type(refused.text, str)
    assert_type(refused.error, str)
    holds(refused.line, int)


def a_difference(difference: phyreg.Difference) -> None:
    assert_type(difference.place, str)
    assert_type(difference.page, int | None)
    assert_type(difference.offset, int)
    assert_type(difference.device, int | None)
    assert_type(difference.old, phyreg.Record | None)
    assert_type(difference.new, phyreg.Record | None)
    assert_type(difference.changed, list[str])
    holds(difference.old, phyreg.Record, None)
    holds(difference.changed, list)


def a_bus_access(access: phyreg.BusAccess) -> None:
    assert_type(access.write, bool)
    assert_type(access.phy, int)
    assert_type(access.register, int)
    assert_type(access.device, int | None)
    assert_type(access.word, int)
    assert_type(access.failed, bool)
    holds(access.write, bool)
    holds(access.device, int, None)


def a_warning(warning: phyreg.WriteWarning) -> None:
    assert_type(warning.field, str | None)
    assert_type(warning.written, str)
    assert_type(warning.read_back, str)
    assert_type(warning.bits, int)


def a_write(result: phyreg.WriteResult) -> None:
    assert_type(result.name, str)
    assert_type(result.whole, bool)
    assert_type(result.dry_run, bool)
    assert_type(result.old, phyreg.Record)
    assert_type(result.written, phyreg.Record)
    assert_type(result.read_back, phyreg.Record | None)
    assert_type(result.changed, list[str])
    assert_type(result.warnings, list[phyreg.WriteWarning])
    holds(result.old, phyreg.Record)
    holds(result.read_back, phyreg.Record, None)
    for warning in result.warnings:
        a_warning(warning)


def an_identity(identity: phyreg.Identity) -> None:
    assert_type(identity.identifier, int)
    assert_type(identity.oui, int)
    assert_type(identity.model, int)
    assert_type(identity.revision, int)
    assert_type(identity.answers, bool)
    holds(identity.answers, bool)


def a_snapshot(snapshot: phyreg.Snapshot) -> None:
    assert_type(snapshot.device, str)
    assert_type(snapshot.phy, int)
    assert_type(snapshot.date, str)
    assert_type(snapshot.identity, phyreg.Identity | None)
    assert_type(snapshot.records, list[phyreg.Record])
    assert_type(snapshot.text, str)
    holds(snapshot.identity, phyreg.Identity, None)
    holds(snapshot.records[0], phyreg.Record)


def a_phy(phy: phyreg.Phy) -> None:
    assert_type(phy.device, str)
    assert_type(phy.address, int)
    assert_type(phy.cl45, bool)
    assert_type(phy.dry_run, bool)
    assert_type(phy.model, phyreg.Model)
    assert_type(phy.read(), list[phyreg.Record])
    assert_type(phy.read("BMCR"), phyreg.Record | list[phyreg.Record])
    assert_type(phy.read("BMCR", "BMSR"), list[phyreg.Record])
    assert_type(phy.identity(), phyreg.Identity | None)
    holds(phy.read("BMCR"), phyreg.Record)
    holds(phy.read("0:2-3"), list)
    for record in phy.read():
        a_record(record)
    a_write(phy.write("BMCR", 0x1140))
    a_write(phy.write("BMCR", anegEnable=0))
    identity = phy.identity()
    if identity is not None:
        an_identity(identity)
    a_snapshot(phy.snapshot())


def a_reader(reader: phyreg.dump.Reader) -> None:
    assert_type(reader.name, str | None)
    assert_type(reader.format, str | None)
    assert_type(reader.recognised_at, int | None)
    assert_type(reader.model, phyreg.Model | None)
    for item in reader:
        assert_type(item, phyreg.Record | phyreg.RefusedLine)
        if isinstance(item, phyreg.Record):
            a_record(item)
        else:
            a_refused_line(item)
    reader.close()


def errors(source: pathlib.Path, scratch: pathlib.Path) -> None:
    bad = scratch / "bad.dump"
    bad.write_text("x 1\n")
    try:
        phyreg.Phy.from_dump(bad)
        raise AssertionError("a dump with a refused line makes a Phy")
    except phyreg.DumpError as e:
        assert_type(e.refusals, Sequence[phyreg.RefusedLine])
        holds(e, phyreg.Error, ValueError)
        a_refused_line(e.refusals[0])
    try:
        phyreg.Model.load(source / "tests" / "phyreg" / "samples" / "bad" / "typo.yaml")
        raise AssertionError("a model with faults loads")
    except phyreg.ModelError as e:
        assert_type(e.faults, Sequence[str])
        assert_type(e.count, int)
        holds(e.faults[0], str)
    calls: list[tuple[Callable[[], object], type[phyreg.Error]]] = [
        (lambda: phyreg.decode("BMCR", 0x10000), phyreg.RangeError),
        (lambda: phyreg.decode("Nope", 0), phyreg.UnknownNameError),
        (lambda: phyreg.Phy.from_dump(scratch / "missing.dump"), phyreg.AccessError)]
    for call, kind in calls:
        try:
            call()
            raise AssertionError(f"no {kind.__name__}")
        except phyreg.Error as e:
            holds(e, kind)


def refused_by_the_checker(field: phyreg.Field, value: phyreg.RegisterValue, record: phyreg.Record) -> None:
    """Never run: each line is one the stubs must refuse."""
    if field.enum is not None:
        field.enum.nope  # type: ignore[attr-defined]
    phyreg.Clause22Address("0", 1)  # type: ignore[arg-type]
    value.word = 1  # type: ignore[misc]
    record.word + 1  # type: ignore[operator]

    class Sub(phyreg.RegisterValue):  # type: ignore[misc]
        pass


def main(source: pathlib.Path) -> None:
    assert_type(phyreg.__version__, str)
    assert_type(phyreg.types(), list[str])
    assert_type(phyreg.models(), list[phyreg.Model])
    assert_type(phyreg.map(), list[phyreg.MapEntry])
    assert_type(phyreg.Access.RW, phyreg.Access)
    holds(phyreg.Access.RW, str)
    for model in phyreg.models():
        a_model(model)
    for entry in phyreg.map(model="ieee802.3"):
        an_entry(entry)
    a_value(a_register(phyreg.Register("CopperStatus1")).replace(speed=2))
    a_value(phyreg.decode("CopperStatus1", "0x8c00"))
    a_register(phyreg.Model.named("builtin").register("macStatus"))
    address = phyreg.Clause22Address(2, 19)
    assert_type(address.page, int)
    assert_type(address.offset, int)
    assert_type(address.cl45, int)
    holds(address.cl45, int)
    port1 = source / "examples" / "port1.dump"
    a_phy(phyreg.Phy.from_dump(port1, trace=a_bus_access))
    a_phy(phyreg.Phy.from_dump(str(port1), dry_run=True, model="builtin"))
    samples = source / "tests" / "phyreg" / "samples"
    for difference in phyreg.diff(samples / "port0.dump", samples / "port0-later.dump"):
        a_difference(difference)
    a_reader(phyreg.dump.read(samples / "port0.mdio"))
    with tempfile.TemporaryDirectory() as scratch:
        written = pathlib.Path(scratch) / "written.dump"
        words: dict[tuple[int, int], int | str] = {(0, 0): 0x1140, (0, 1): "0x796d"}
        phyreg.dump.write(words, written)
        phyreg.dump.write([(0, 2, 0x1234)], pathlib.Path(scratch) / "tuples.dump")
        a_reader(phyreg.dump.read(written, "native"))
        with open(written, "rb") as opened:
            a_reader(phyreg.dump.read(opened))
        errors(source, pathlib.Path(scratch))


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]))
    print("every_class: ok")
