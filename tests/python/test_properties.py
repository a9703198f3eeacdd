# Properties of the module over many words, with hypothesis, seeded so that
# every run tries the same examples: a value decodes to its word and back,
# its fields are the word's bits under each field's mask, replace changes
# its field alone, and a dump-backed Phy reads back what it wrote, saved
# and read again from its file.
import shutil

import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import phyreg
from conftest import PORT1

# No deadline (a slow machine is no failure), no example database; a test's
# examples share its tmp_path, each copying its dump there afresh.
SEEDED = settings(derandomize=True, database=None, deadline=None, max_examples=40,
                  suppress_health_check=[HealthCheck.function_scoped_fixture])


def register_types():
    """Every type of a register word: each model's map, and the registered types that have a word."""
    found = {e.type.name: e.type for m in phyreg.models() for e in phyreg.map(model=m) if e.type is not None}
    for name in phyreg.types():
        try:
            register = phyreg.Register(name)
        except phyreg.UnknownNameError:  # a type of no word (an enumeration, constants)
            continue
        if register.width is not None:
            found.setdefault(register.name, register)
    return [found[name] for name in sorted(found)]


REGISTERS = register_types()


def test_the_register_types_are_many():
    names = {r.name for r in REGISTERS}
    assert len(names) > 80 and {"ZovIvidov::CopperStatus1", "ZovIvidov::Address", "ieee802.3::pmaControl2"} <= names


def words(register):
    return st.integers(0, (1 << register.width) - 1)


def number_of(field, word):
    return (word & field.mask) >> field.bits[1]


@pytest.mark.parametrize("register", REGISTERS, ids=lambda r: r.name)
@SEEDED
@given(data=st.data())
def test_a_word_decodes_to_its_fields_and_back(register, data):
    word = data.draw(words(register))
    value = register(word)
    assert int(value) == value.word == word
    model = register.model  # a name may mean another register in another model
    assert phyreg.decode(register.name, word, model=model) == value
    assert phyreg.decode(register.name, hex(word), model=model) == value
    assert hash(register(word)) == hash(value)
    fields = value.as_dict()
    assert list(fields) == [f.name for f in register.fields]
    for field in register.fields:
        assert fields[field.name] == getattr(value, field.name) == number_of(field, word)
        assert field.mask == ((1 << field.width) - 1) << field.bits[1] and field.bits[0] < register.width
        if field.enum is not None and number_of(field, word) in field.enumerators.values():
            assert isinstance(fields[field.name], field.enum)


@pytest.mark.parametrize("register", [r for r in REGISTERS if r.fields], ids=lambda r: r.name)
@SEEDED
@given(data=st.data())
def test_replace_changes_its_field_alone(register, data):
    word = data.draw(words(register))
    field = data.draw(st.sampled_from(register.fields))
    number = data.draw(st.integers(0, (1 << field.width) - 1))
    value = register(word)
    if field.enumerators and number not in field.enumerators.values():
        with pytest.raises(phyreg.RangeError, match=f"::{field.name} has no enumerator {number}: "):
            value.replace(**{field.name: number})
        return
    replaced = value.replace(**{field.name: number})
    assert replaced.word & ~field.mask == word & ~field.mask
    assert number_of(field, replaced.word) == getattr(replaced, field.name) == number
    assert replaced.register == register and value.word == word  # a new value; the old one as it was
    if field.enumerators:
        name = next(n for n, k in field.enumerators.items() if k == number)
        assert value.replace(**{field.name: name}) == replaced


def writable(record):
    """A register a Phy writes whole: one of no type, or one whose type is not read-only."""
    return record.type is None or record.type.access is not phyreg.Access.RO


@SEEDED
@given(data=st.data())
def test_a_dump_backed_phy_reads_back_what_it_wrote_and_saves_it(tmp_path, data):
    dump = tmp_path / "phy.dump"
    shutil.copyfile(PORT1, dump)
    phy = phyreg.Phy.from_dump(dump)
    before = {r.name: r.word for r in phy.read()}
    names = sorted(r.name for r in phy.read() if writable(r))
    assert len(names) >= 10
    written = data.draw(st.dictionaries(st.sampled_from(names), st.integers(0, 0xFFFF), min_size=1, max_size=4))
    for name, word in written.items():
        result = phy.write(name, word)
        assert (result.written.word, result.read_back.word, result.warnings) == (word, word, [])
    expected = {**before, **written}
    assert {r.name: r.word for r in phy.read()} == expected
    phy.save()
    assert {r.name: r.word for r in phyreg.Phy.from_dump(dump).read()} == expected


@SEEDED
@given(data=st.data())
def test_a_field_written_on_a_phy_changes_that_field_alone(data):
    phy = phyreg.Phy.from_dump(PORT1)
    record = data.draw(st.sampled_from([r for r in phy.read() if r.type is not None and writable(r)]))
    rw = [f for f in record.type.fields if f.access is phyreg.Access.RW]
    field = data.draw(st.sampled_from(rw))
    number = data.draw(st.sampled_from(sorted(field.enumerators.values())) if field.enumerators
                       else st.integers(0, (1 << field.width) - 1))
    phy.write(record.name, **{field.name: number})
    again = phy.read(record.name)
    assert again.word == record.value.replace(**{field.name: number}).word
    assert getattr(again.value, field.name) == number
