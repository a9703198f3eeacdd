// SPDX-License-Identifier: MIT
// Register values and records: types of the C API, for a script makes them
// by the million.  A value is its register and its word: a field is read
// from the description when asked, an enumeration's number as its IntEnum
// member; a computed value (a temperature) is read by the description's
// reader.  A record is what the engine's record says of a place: its
// register, place, word or error.
#include "Binding.h"

#include <phyreg/Assign.h>
#include <phyreg/Number.h>

#include <Qim/Exception.h>
#include <ZovIvidov/Strep.h>

#include <variant>

namespace phyreg::python {

namespace {

// Both pointers stay null until addValues runs, and newValue, newRecord and valueCompare depend on
// them, so addValues has to come before anything makes or compares these objects.
PyTypeObject* valueType = nullptr;
PyTypeObject* recordType = nullptr;

// Holds no Python reference of its own beyond the one to its Python type, so freeObject alone can
// destroy it. `type` is a plain pointer: the WordType has to outlive the value.
struct ValueObject {
    PyObject_HEAD
    const WordType* type;
    // newValue stores this as given, so a check of the width belongs to the caller, as decode does
    // it.
    std::uint32_t word;
};

struct RecordObject {
    PyObject_HEAD
    const Description* entry;  // null: a place the model has no register at
    const WordType* type;      // null: no type there
    // `word` counts only while `error` is null; the getters test that first.
    std::uint32_t page, offset, word;
    std::int32_t device;  // a Clause 45 device's register: `offset` is its register; -1 on Clause 22
    // When false, page and offset are 0 and device is -1 as mere fillers, so a getter has to test
    // this before it reports any of them.
    bool placed;
    std::size_t line;  // 0: not from a dump
    // An owned reference to a str; recordDealloc gives it up.
    PyObject* error;   // null: read
};

ValueObject* asValue(PyObject* self) { return reinterpret_cast<ValueObject*>(self); }
RecordObject* asRecord(PyObject* self) { return reinterpret_cast<RecordObject*>(self); }

py::object typed(const Typed& value) {
    return std::visit(
        [](const auto& v) -> py::object {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return py::none();
            else if constexpr (std::is_same_v<V, std::string>) return text(v);
            else return py::cast(v);
        },
        value);
}

PyObject* computed(const ValueObject& v, std::size_t index) {
    return typed(v.type->description->computed[index].read(v.word)).release().ptr();
}

// A dict made with room for `size` items where the interpreter offers it
// (a dict of a register's fields then grows no more).
PyObject* newDict(std::size_t size) {
#if PY_VERSION_HEX < 0x030D0000
    // A private call of the interpreter, used here before 3.13 (0x0D is 13). The size is only a
    // hint: the dict starts empty either way.
    return _PyDict_NewPresized(static_cast<Py_ssize_t>(size));
#else
    static_cast<void>(size);
    return PyDict_New();
#endif
}

// A name's index in `index`, or -1; -2 with an error set.
Py_ssize_t indexIn(const py::dict& index, PyObject* name) {
    PyObject* at = PyDict_GetItemWithError(index.ptr(), name);
    if (at != nullptr) return PyLong_AsSsize_t(at);
    return PyErr_Occurred() ? -2 : -1;
}

// Looks a name up among the fields, then the computed values, then the ordinary attributes. A
// field therefore hides a property or method of the same name.
PyObject* valueGetattro(PyObject* self, PyObject* name) {
    return guarded([&]() -> PyObject* {
        const ValueObject& v = *asValue(self);
        Py_ssize_t i = indexIn(v.type->fieldIndex, name);
        if (i >= 0) return v.type->fields[static_cast<std::size_t>(i)].valueOf(v.word);
        // Only -1 goes on to the next table; after -2 a Python error is pending, and further
        // lookups must not run over it.
        if (i == -1) i = indexIn(v.type->computedIndex, name);
        if (i >= 0) return computed(v, static_cast<std::size_t>(i));
        if (i == -2) return nullptr;
        return PyObject_GenericGetAttr(self, name);
    });
}

PyObject* valueAsDict(PyObject* self, PyObject*) {
    return guarded([&]() -> PyObject* {
        const ValueObject& v = *asValue(self);
        py::dict fields = py::reinterpret_steal<py::dict>(newDict(v.type->fields.size()));
        if (!fields) throw py::error_already_set();
        for (const FieldInfo& f : v.type->fields) {
            PyObject* number = f.valueOf(v.word);
            // PyDict_SetItem takes a reference of its own, so ours is dropped below whether it
            // succeeded or not. A null number skips the call and leaves the error that valueOf set
            // to be thrown.
            const int set = number ? PyDict_SetItem(fields.ptr(), f.name.ptr(), number) : -1;
            Py_XDECREF(number);
            if (set != 0) throw py::error_already_set();
        }
        return fields.release().ptr();
    });
}

PyObject* valueReplace(PyObject* self, PyObject* args, PyObject* kwargs) {
    return guarded([&]() -> PyObject* {
        const ValueObject& v = *asValue(self);
        if (PyTuple_GET_SIZE(args) != 0) throw py::type_error("replace() takes fields by name only: replace(speed=...)");
        return newValueWith(*v.type, v.word, kwargs);
    });
}

PyObject* valueDir(PyObject* self, PyObject*) {
    return guarded([&]() -> PyObject* {
        const ValueObject& v = *asValue(self);
        // Asks the type, not the object: PyObject_Dir on the object would call __dir__, which is
        // this function, without end. The names added below need no sorting, since Python's dir()
        // sorts what it gets.
        py::list names = py::reinterpret_steal<py::list>(PyObject_Dir(reinterpret_cast<PyObject*>(Py_TYPE(self))));
        if (!names) throw py::error_already_set();
        for (auto [name, index] : v.type->fieldIndex) names.append(name);
        for (auto [name, index] : v.type->computedIndex) names.append(name);
        return names.release().ptr();
    });
}

// Not guarded, because it makes no call that throws a C++ exception; a failed allocation comes
// back as null with the error set.
PyObject* valueWord(PyObject* self, void*) { return PyLong_FromUnsignedLong(asValue(self)->word); }

PyObject* valueRegister(PyObject* self, void*) {
    return guarded([&] { return registerObject(*asValue(self)->type).release().ptr(); });
}

// A field's number in `word` as str() and the notebook's table show it:
// its enumerator's name, else the number.
std::string fieldText(const FieldInfo& f, std::uint32_t word) {
    const std::uint32_t n = f.layout->get(word);
    if (const Enumerator* e = f.layout->enumerator(n)) return e->name;
    return decimal(n);
}

// "CopperStatus1(0x8c00: speed=copperSpeed1000m, speedResolved=1, ...)":
// every field as replace() takes it, then the computed values.
PyObject* valueStr(PyObject* self) {
    return guarded([&] {
        const ValueObject& v = *asValue(self);
        std::string shown = v.type->shortName() + "(" + hex(v.word, 4);
        const char* between = ": ";
        for (const FieldInfo& f : v.type->fields) {
            shown += between + f.layout->name + "=" + fieldText(f, v.word);
            between = ", ";
        }
        for (std::size_t i = 0; i < v.type->description->computed.size(); ++i) {
            const py::object value = py::reinterpret_steal<py::object>(computed(v, i));
            if (!value) throw py::error_already_set();
            shown += between + v.type->description->computed[i].name + "=" + std::string(py::str(value));
            between = ", ";
        }
        return text(shown + ")").release().ptr();
    });
}

// An expression that gives the value back: phyreg.decode('CopperStatus1',
// 0x8c00), with model= for a register of a model other than builtin.
PyObject* valueRepr(PyObject* self) {
    return guarded([&] {
        const ValueObject& v = *asValue(self);
        const auto [name, model] = reachedBy(*v.type);
        const std::string word = hex(v.word, 4);
        py::str shown = model.is_none() ? py::str("phyreg.decode({!r}, {})").format(name, word)
                                        : py::str("phyreg.decode({!r}, {}, model={!r})").format(name, word, model);
        return shown.release().ptr();
    });
}

// As int's, but for no format at all: str(), as format() gives for any object.
PyObject* valueFormat(PyObject* self, PyObject* spec) {
    return guarded([&]() -> PyObject* {
        if (!PyUnicode_Check(spec)) throw py::type_error("format spec must be a str");
        if (PyUnicode_GetLength(spec) == 0) return PyObject_Str(self);
        const py::object word = py::reinterpret_steal<py::object>(PyLong_FromUnsignedLong(asValue(self)->word));
        return PyObject_Format(word.ptr(), spec);
    });
}

// A notebook's view: a table of the fields, bits, access and value, then
// the computed values.
PyObject* valueHtml(PyObject* self, PyObject*) {
    return guarded([&] {
        const ValueObject& v = *asValue(self);
        const py::object escape = py::module_::import("html").attr("escape");
        auto cell = [&](std::string_view s) { return "<td>" + escape(text(s)).cast<std::string>() + "</td>"; };
        std::string html = "<table>\n<caption>" + escape(text(v.type->shortName())).cast<std::string>() + " " +
                           hex(v.word, 4) + "</caption>\n<tr><th>field</th><th>bits</th><th>access</th><th>value</th></tr>\n";
        for (const FieldInfo& f : v.type->fields) {
            const Field& l = *f.layout;
            const std::string bits = l.hi == l.lo ? decimal(l.hi) : decimal(l.hi) + ".." + decimal(l.lo);
            html += "<tr>" + cell(l.name) + cell(bits) + cell(ZovIvidov::accessName(l.access)) + cell(fieldText(f, v.word)) + "</tr>\n";
        }
        for (std::size_t i = 0; i < v.type->description->computed.size(); ++i) {
            const py::object value = py::reinterpret_steal<py::object>(computed(v, i));
            if (!value) throw py::error_already_set();
            html += "<tr>" + cell(v.type->description->computed[i].name) + "<td></td><td></td>" +
                    cell(std::string(py::str(value))) + "</tr>\n";
        }
        return text(html + "</table>").release().ptr();
    });
}

// Pickled as its Register called with its word; the Register pickles by
// name (phyreg.CopperStatus1, or Register(name, model=...)).
PyObject* valueReduce(PyObject* self, PyObject*) {
    return guarded([&] {
        const ValueObject& v = *asValue(self);
        return py::make_tuple(registerObject(*v.type), py::make_tuple(v.word)).release().ptr();
    });
}

// Immutable: a copy is the object itself.
PyObject* itself(PyObject* self, PyObject*) { return Py_NewRef(self); }

Py_hash_t valueHash(PyObject* self) {
    const ValueObject& v = *asValue(self);
    // Mixes the address of the type with the word, the same two things valueCompare tests, so
    // equal values hash alike. The shift drops low address bits that alignment leaves with little
    // variety.
    const auto h = static_cast<Py_hash_t>((reinterpret_cast<std::uintptr_t>(v.type) >> 4) * 1000003u ^ v.word);
    // Python reserves -1 from a hash slot for an error, so that one result is moved to -2.
    return h == -1 ? -2 : h;
}

PyObject* valueCompare(PyObject* a, PyObject* b, int op) {
    // Ordering and foreign operands are handed back to Python: `<` ends in a TypeError unless the
    // other side handles it, and == with an int is False even if the words agree.
    if (!PyObject_TypeCheck(b, valueType) || (op != Py_EQ && op != Py_NE)) Py_RETURN_NOTIMPLEMENTED;
    // Types are compared by address, so the same word under two registers is unequal.
    const bool same = asValue(a)->type == asValue(b)->type && asValue(a)->word == asValue(b)->word;
    // Covers both operators: for != `op == Py_EQ` is false, so the answer is true exactly when
    // `same` is false.
    return PyBool_FromLong((op == Py_EQ) == same);
}

// Serves both __int__ and __index__; the second lets a value stand where Python wants a true
// integer, as in hex(r) or a slice.
PyObject* valueInt(PyObject* self) { return valueWord(self, nullptr); }

PyMethodDef valueMethods[] = {
    {"as_dict", valueAsDict, METH_NOARGS,
     "as_dict($self, /)\n--\n\nEvery field by name, in row order: an enumeration's value as its IntEnum member, "
     "any other as an int."},
    {"replace", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(valueReplace)), METH_VARARGS | METH_KEYWORDS,
     "replace($self, /, **fields)\n--\n\nA new value with the fields given set, in order, every other bit as it "
     "was.  A value is an int, an enumeration's member, an enumerator's name or, for a field of numbers, a WORD "
     "text.  A number the field cannot hold raises RangeError, an unknown field or enumerator UnknownNameError, "
     "each with the library's message.  Names that are no field are written as `phyreg set` writes them: "
     "value=WORD the whole word."},
    {"__dir__", valueDir, METH_NOARGS, nullptr},
    {"__format__", valueFormat, METH_O, nullptr},
    {"_repr_html_", valueHtml, METH_NOARGS, nullptr},
    {"__reduce__", valueReduce, METH_NOARGS, nullptr},
    {"__copy__", itself, METH_NOARGS, nullptr},
    {"__deepcopy__", itself, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The null setters make these read-only: assigning to one raises AttributeError.
PyGetSetDef valueProperties[] = {
    {"word", valueWord, nullptr, "The word, an int.", nullptr},
    {"register", valueRegister, nullptr, "Its type, a Register.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot valueSlots[] = {
    {Py_tp_doc, const_cast<char*>(
                    "A register word of a type (a Register): each field an attribute (r.speed, r.link), an "
                    "enumeration's as its IntEnum member, any other an int; computed values too (r.temperature). "
                    "int(r) is the word, format() as int's; str(r) the word with every field "
                    "('CopperStatus1(0x8c00: speed=copperSpeed1000m, ...)'), repr(r) an expression that gives it "
                    "back; equal and hashed by type and word; pickled and copied. "
                    "Made by decode(), Register(...)(word, **fields) and replace(); immutable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(freeObject)},
    {Py_tp_getattro, reinterpret_cast<void*>(valueGetattro)},
    {Py_tp_methods, valueMethods},
    {Py_tp_getset, valueProperties},
    {Py_tp_str, reinterpret_cast<void*>(valueStr)},
    {Py_tp_repr, reinterpret_cast<void*>(valueRepr)},
    {Py_tp_hash, reinterpret_cast<void*>(valueHash)},
    {Py_tp_richcompare, reinterpret_cast<void*>(valueCompare)},
    {Py_nb_int, reinterpret_cast<void*>(valueInt)},
    {Py_nb_index, reinterpret_cast<void*>(valueInt)},
    {0, nullptr},
};

// Instantiation from Python is barred because such an object would have no WordType behind it;
// newValue is where the members get filled. Without the base-type flag no Python class can derive
// from it either.
PyType_Spec valueSpec = {"phyreg.RegisterValue", sizeof(ValueObject), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, valueSlots};

// Records ----------------------------------------------------------------

void recordDealloc(PyObject* self) {
    // Has to come first, since freeObject releases the memory that holds the pointer.
    Py_XDECREF(asRecord(self)->error);
    freeObject(self);
}

// Py_RETURN_NONE is a statement; this wraps it so that the getters can use it in a conditional
// expression.
PyObject* none() { Py_RETURN_NONE; }

PyObject* recordName(PyObject* self, void*) {
    const RecordObject& r = *asRecord(self);
    return r.entry ? guarded([&] { return text(r.entry->name).release().ptr(); }) : none();
}
PyObject* recordPage(PyObject* self, void*) {
    const RecordObject& r = *asRecord(self);
    // Tests `placed`, not the number, so page 0 reads as 0 and not as None.
    return r.placed && r.device < 0 ? PyLong_FromUnsignedLong(r.page) : none();
}
PyObject* recordDevice(PyObject* self, void*) {
    const RecordObject& r = *asRecord(self);
    // Device 0 counts as a device; only a negative number stands for Clause 22.
    return r.placed && r.device >= 0 ? PyLong_FromLong(r.device) : none();
}
// "2:19", "7.0x003c", "-".
std::string placeText(const RecordObject& r) {
    if (!r.placed) return "-";
    return r.device >= 0 ? Place::mmd(static_cast<std::uint32_t>(r.device), r.offset).text() : Place(r.page, r.offset).text();
}
PyObject* recordPlace(PyObject* self, void*) {
    const RecordObject& r = *asRecord(self);
    return r.placed ? guarded([&] { return text(placeText(r)).release().ptr(); }) : none();
}
PyObject* recordOffset(PyObject* self, void*) {
    const RecordObject& r = *asRecord(self);
    return r.placed ? PyLong_FromUnsignedLong(r.offset) : none();
}
PyObject* recordWord(PyObject* self, void*) {
    const RecordObject& r = *asRecord(self);
    // A word of 0 that was read is returned as 0; only an error gives None.
    return r.error ? none() : PyLong_FromUnsignedLong(r.word);
}
PyObject* recordValue(PyObject* self, void*) {
    const RecordObject& r = *asRecord(self);
    if (r.error || !r.type) return none();
    // Makes a new object on each access: two reads of `value` are equal but not the same object.
    return guarded([&] { return newValue(*r.type, r.word); });
}
PyObject* recordRegister(PyObject* self, void*) {
    const RecordObject& r = *asRecord(self);
    // Does not look at `error`: a register that could not be read still tells its type.
    return r.type ? guarded([&] { return registerObject(*r.type).release().ptr(); }) : none();
}
PyObject* recordError(PyObject* self, void*) {
    const RecordObject& r = *asRecord(self);
    // A getter has to hand out a new reference; the record keeps its own.
    return r.error ? Py_NewRef(r.error) : none();
}
PyObject* recordLine(PyObject* self, void*) {
    const RecordObject& r = *asRecord(self);
    return r.line ? PyLong_FromSize_t(r.line) : none();
}

PyObject* recordRepr(PyObject* self) {
    return guarded([&] {
        const RecordObject& r = *asRecord(self);
        // Both arms are turned into py::object because a conditional expression needs one common
        // type.
        py::object name = r.entry ? py::object(text(r.entry->name)) : py::object(py::none());
        const std::string place = placeText(r);
        py::str shown = r.error ? py::str("Record({!r}, {}, error={!r})").format(name, place, py::handle(r.error))
                                : py::str("Record({!r}, {}, {})").format(name, place, hex(r.word, 4));
        return shown.release().ptr();
    });
}

// Equal when every property is: the same register at the same place, the
// same word or error, from the same dump line.
bool sameRecord(const RecordObject& a, const RecordObject& b) {
    if (a.entry != b.entry || a.type != b.type || a.placed != b.placed || a.line != b.line) return false;
    if (a.placed && (a.page != b.page || a.offset != b.offset || a.device != b.device)) return false;
    if ((a.error == nullptr) != (b.error == nullptr)) return false;
    if (a.error == nullptr) return a.word == b.word;
    const int same = PyObject_RichCompareBool(a.error, b.error, Py_EQ);
    if (same < 0) throw py::error_already_set();
    return same == 1;
}

PyObject* recordCompare(PyObject* a, PyObject* b, int op) {
    if (!PyObject_TypeCheck(b, recordType) || (op != Py_EQ && op != Py_NE)) Py_RETURN_NOTIMPLEMENTED;
    return guarded([&] { return PyBool_FromLong((op == Py_EQ) == sameRecord(*asRecord(a), *asRecord(b))); });
}

Py_hash_t recordHash(PyObject* self) {
    const RecordObject& r = *asRecord(self);
    std::size_t h = std::hash<const void*>()(r.entry);
    for (const std::size_t part : {std::size_t{r.placed}, std::size_t{r.page}, std::size_t{r.offset},
                                   static_cast<std::size_t>(r.device), std::size_t{r.error ? 0 : r.word}, r.line}) {
        h = h * 1000003u ^ part;
    }
    if (r.error != nullptr) {
        const Py_hash_t e = PyObject_Hash(r.error);
        if (e == -1) return -1;
        h = h * 1000003u ^ static_cast<std::size_t>(e);
    }
    const auto hash = static_cast<Py_hash_t>(h);
    return hash == -1 ? -2 : hash;
}

// Pickled as phyreg._record(...) of what it holds: its type as a Register,
// its entry by name in its model (as reachedBy names the model).
PyObject* recordReduce(PyObject* self, PyObject*) {
    return guarded([&] {
        const RecordObject& r = *asRecord(self);
        py::object type = r.type ? registerObject(*r.type) : py::object(py::none());
        py::object entry = py::none(), model = py::none();
        if (r.entry != nullptr) {
            entry = text(r.entry->name);
            model = modelReached(*r.entry);
        }
        py::object place = r.placed ? py::object(py::make_tuple(r.page, r.offset, r.device)) : py::object(py::none());
        py::object error = r.error ? py::reinterpret_borrow<py::object>(r.error) : py::object(py::none());
        py::object args = py::make_tuple(type, entry, model, place, r.word, error, r.line);
        return py::make_tuple(py::module_::import("phyreg").attr("_record"), args).release().ptr();
    });
}

PyMethodDef recordMethods[] = {
    {"__reduce__", recordReduce, METH_NOARGS, nullptr},
    {"__copy__", itself, METH_NOARGS, nullptr},
    {"__deepcopy__", itself, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef recordProperties[] = {
    {"name", recordName, nullptr, "The register's name ('copperStatus1'), or None for a place its model lacks.",
     nullptr},
    {"page", recordPage, nullptr, "The page it was read at, or None (also for a Clause 45 register).", nullptr},
    {"offset", recordOffset, nullptr, "The register on the page, or the Clause 45 device's register; or None.",
     nullptr},
    {"device", recordDevice, nullptr, "The Clause 45 device of a DEV.REG register, or None on Clause 22.", nullptr},
    {"place", recordPlace, nullptr, "Where it was read, as the tool writes it: '2:19', '7.0x003c'; or None.",
     nullptr},
    {"word", recordWord, nullptr, "The word read, or None for a register that could not be read.", nullptr},
    {"value", recordValue, nullptr,
     "The word as its register's RegisterValue (as decode() gives it); None where the map models no type, or for "
     "a register that could not be read.",
     nullptr},
    {"type", recordRegister, nullptr, "The Register that lives there, or None.", nullptr},
    {"error", recordError, nullptr, "Why it could not be read, or None.", nullptr},
    {"line", recordLine, nullptr, "The dump line it was read from, or None.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot recordSlots[] = {
    {Py_tp_doc, const_cast<char*>("A register as phyreg's engine records it: read off a PHY or a dump line.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(recordDealloc)},
    {Py_tp_getset, recordProperties},
    {Py_tp_methods, recordMethods},
    {Py_tp_repr, reinterpret_cast<void*>(recordRepr)},
    {Py_tp_hash, reinterpret_cast<void*>(recordHash)},
    {Py_tp_richcompare, reinterpret_cast<void*>(recordCompare)},
    {0, nullptr},
};

// No garbage collector support is needed: the only object a record owns is a str, which cannot
// form a cycle.
PyType_Spec recordSpec = {"phyreg.Record", sizeof(RecordObject), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, recordSlots};

// A pickled Record made again: its entry found by name in its model.
PyObject* rebuildRecord(PyObject*, PyObject* args) {
    return guarded([&] {
        PyObject *type, *entry, *model, *place, *word, *error, *line;
        if (!PyArg_UnpackTuple(args, "_record", 7, 7, &type, &entry, &model, &place, &word, &error, &line)) {
            throw py::error_already_set();
        }
        Record record;
        if (entry != Py_None) {
            const std::shared_ptr<const Model> m = modelArgument(model);
            const std::string_view name = utf8(entry, "an entry name");
            for (const Description* d : (m ? *m : builtin()).registers()) {
                if (d->name == name) record.description = d;
            }
            if (record.description == nullptr) raise(errors().unknownName, "no register of the map is named " + std::string(name));
        }
        if (place != Py_None) {
            const py::tuple at = py::reinterpret_borrow<py::tuple>(place);
            const auto device = at[2].cast<std::int32_t>();
            record.place = device >= 0 ? Place::mmd(static_cast<std::uint32_t>(device), at[1].cast<std::uint32_t>())
                                       : Place(at[0].cast<std::uint32_t>(), at[1].cast<std::uint32_t>());
        }
        record.word = py::handle(word).cast<std::uint32_t>();
        if (error != Py_None) record.error = utf8(error, "an error");
        const WordType* t = type == Py_None ? nullptr : &wordTypeOfObject(type);
        return newRecord(record, t, py::handle(line).cast<std::size_t>());
    });
}

PyMethodDef rebuildRecordMethod = {"_record", rebuildRecord, METH_VARARGS, nullptr};

PyObject* decode(PyObject*, PyObject* const* args, Py_ssize_t n, PyObject* keywords) {
    const Py_ssize_t given = keywords ? PyTuple_GET_SIZE(keywords) : 0;
    if (n != 2) return PyErr_Format(PyExc_TypeError, "decode() takes 2 arguments (%zd given)", n);
    PyObject* model = Py_None;
    for (Py_ssize_t i = 0; i < given; ++i) {
        PyObject* key = PyTuple_GET_ITEM(keywords, i);
        if (PyUnicode_CompareWithASCIIString(key, "model") != 0) {
            return PyErr_Format(PyExc_TypeError, "decode() got an unexpected keyword argument '%U'", key);
        }
        model = args[n + i];
    }
    return guarded([&] {
        const std::shared_ptr<const Model> m = model == Py_None ? nullptr : modelArgument(model);
        const WordType& type = wordTypeNamed(args[0], m ? *m : builtin());
        const std::uint32_t word = wordArgument(args[1]);
        type.check(word);
        return newValue(type, word);
    });
}

PyMethodDef decodeMethod = {
    "decode", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(decode)), METH_FASTCALL | METH_KEYWORDS,
    "decode(name, word, /, *, model=None)\n--\n\nThe word (an int, or a str such as '0x8c00') as a value of the register that "
    "`name` names (any name Register() takes) in `model` (a Model, a name or a model file; the compiled family "
    "without one): a RegisterValue.  A word wider than 16 bits raises RangeError ('register word 0x1ffff is wider "
    "than 16 bits'), an unknown name UnknownNameError."};

}  // namespace

// The type is read before the memory goes, since `self` is invalid after tp_free. An instance of a
// heap type holds a reference to its type, taken by PyObject_New, and it is dropped last.
void freeObject(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    type->tp_free(self);
    Py_DECREF(type);
}

// Returns a new reference and throws on failure, never null, so a function called straight from
// the interpreter has to wrap it in guarded.
PyObject* newValue(const WordType& type, std::uint32_t word) {
    ValueObject* v = PyObject_New(ValueObject, valueType);
    if (v == nullptr) throw py::error_already_set();
    // PyObject_New sets up only the object header, so each member must be assigned here.
    v->type = &type;
    v->word = word;
    return reinterpret_cast<PyObject*>(v);
}

PyObject* newRecord(const Record& record, const WordType* type, std::size_t line) {
    PyObject* error = nullptr;
    if (record.failed()) error = text(record.error).release().ptr();
    RecordObject* r = PyObject_New(RecordObject, recordType);
    if (r == nullptr) {
        Py_XDECREF(error);
        throw py::error_already_set();
    }
    r->entry = record.description;
    r->type = type;
    r->placed = record.place.has_value();
    r->page = record.place ? record.place->page : 0;
    r->offset = record.place ? record.place->offset : 0;
    r->device = record.place && record.place->device ? static_cast<std::int32_t>(*record.place->device) : -1;
    r->word = record.word;
    r->line = line;
    r->error = error;
    return reinterpret_cast<PyObject*>(r);
}

py::object recordObject(const Record& record) {
    return py::reinterpret_steal<py::object>(
        newRecord(record, record.modelled() ? &wordTypeOf(*record.description) : nullptr));
}

PyObject* newValueWith(const WordType& type, std::uint32_t word, PyObject* kwargs) {
    if (kwargs != nullptr) {
        for (auto [name, value] : py::reinterpret_borrow<py::dict>(kwargs)) {
            const Py_ssize_t i = indexIn(type.fieldIndex, name.ptr());
            if (i == -2) throw py::error_already_set();
            if (i >= 0) {
                const FieldInfo& f = type.fields[static_cast<std::size_t>(i)];
                word = f.layout->set(word, fieldNumber(f, value));
                continue;
            }
            // Not a field: as the tool's set writes ATTR=VALUE (the word
            // itself, a computed value refused, an unknown name).
            const std::string_view attribute = utf8(name, "a field name");
            const std::string assignment = std::string(attribute) + "=" + valueText(value);
            word = assignToWord(*type.description, word, {Assignment{assignment, attribute.size()}});
        }
    }
    return newValue(type, word);
}

std::uint32_t fieldNumber(const FieldInfo& field, py::handle value) {
    const Field& f = *field.layout;
    if (PyLong_Check(value.ptr())) {
        int overflow = 0;
        const long long n = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
        if (n == -1 && PyErr_Occurred()) throw py::error_already_set();
        const bool fits = overflow == 0 && n >= 0 && n <= 0xffffffffLL;
        if (!f.enumerators.empty() && !(fits && f.enumerator(static_cast<std::uint32_t>(n)))) {
            // Refused as the tool refuses speed=4: naming every enumerator.
            const std::string given = valueText(value);
            return refusedAs(errors().range, [&] { return phyreg::fieldNumber(f, given); });
        }
        if (!fits || !f.holds(static_cast<std::uint32_t>(n))) {
            Qim::throwRangeException(f.rangeMessage.c_str());
        }
        return static_cast<std::uint32_t>(n);
    }
    if (!PyUnicode_Check(value.ptr())) {
        throw py::type_error(f.name + " takes an int or a str, not " + Py_TYPE(value.ptr())->tp_name);
    }
    const std::string_view given = utf8(value, "a value");
    if (!f.enumerators.empty()) {
        try {
            return phyreg::fieldNumber(f, given);
        } catch (const Qim::Exception& e) {
            raise(errors().unknownName, e.message().view());
        } catch (const Refused& e) {
            raise(errors().unknownName, e.what());
        }
    }
    const std::uint32_t n = refusedAs(errors().range, [&] { return parseWord(given); });
    if (!f.holds(n)) Qim::throwRangeException(f.rangeMessage.c_str());
    return n;
}

void addValues(py::module_& m) {
    for (auto [type, spec, name] : {std::tuple{&valueType, &valueSpec, "RegisterValue"},
                                    std::tuple{&recordType, &recordSpec, "Record"}}) {
        PyObject* made = PyType_FromSpec(spec);
        if (made == nullptr) throw py::error_already_set();
        *type = reinterpret_cast<PyTypeObject*>(made);
        m.attr(name) = py::reinterpret_borrow<py::object>(made);  // the module's reference; ours is kept
    }
    for (auto [method, name] : {std::pair{&decodeMethod, "decode"}, std::pair{&rebuildRecordMethod, "_record"}}) {
        PyObject* function = PyCFunction_NewEx(method, nullptr, m.attr("__name__").ptr());
        if (function == nullptr) throw py::error_already_set();
        m.attr(name) = py::reinterpret_steal<py::object>(function);
    }
}

}  // namespace phyreg::python
