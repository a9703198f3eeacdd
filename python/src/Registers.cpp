// SPDX-License-Identifier: MIT
// What the models describe, as Python objects: every type's name, each
// register (and Address) with its fields as its description gives them,
// its enumerations as IntEnum classes, the access kinds as a StrEnum, the
// map of the compiled family, and Clause22Address.  Each register is
// converted once and kept: a value then costs a shift and a mask a field.
#include "Binding.h"

#include <phyreg/Generic.h>
#include <phyreg/Models.h>
#include <phyreg/Names.h>
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>

#include <ZovIvidov/Clause22Address.h>
#include <ZovIvidov/Strep.h>

#include <map>
#include <memory>
#include <unordered_map>

namespace phyreg::python {

namespace {

// Kept for the process's life: Python objects in it are never released,
// so nothing is torn down after the interpreter.  Filled and read under the
// interpreter lock only, as the Python objects in it must be.
struct Registry {
    std::unordered_map<const Description*, std::unique_ptr<WordType>> byDescription;
    // A compiled enumeration's class by its full name, a model file's by its field.
    std::map<std::string, py::object, std::less<>> enumerations;
    std::unordered_map<const Field*, py::object> fileEnumerations;
    py::dict byName;  // a name given -> its WordType's address, in the compiled family
    std::unordered_map<const WordType*, py::object> registers;  // the Register object of each
    // Set by addRegisters(); enumerationOf() calls it, so no type with enumerations can be
    // converted before that.
    py::object intEnum;
    // The position is the numeric value of the library's Access, which accessObject() uses as the
    // index.
    std::vector<py::object> access;  // the Access members, by kind
};

// The first call creates a Python dict, so it needs a running interpreter and its lock. The object
// is reached through a pointer because a static object would be destroyed at exit, perhaps after
// the interpreter.
Registry& registry() {
    static Registry* const kept = new Registry;
    return *kept;
}

// Enumerations at most this wide keep their member of each number.
constexpr unsigned keptWidth = 8;

// "ZovIvidov::CopperStatus1::Speed" -> "CopperStatus1.Speed": the class's
// qualified name within the module.
std::string qualifiedName(std::string_view fullName) {
    // Cuts everything up to the first "::", so the name must have a namespace in front. In the
    // example the cut leaves "CopperStatus1::Speed", and the loop turns each remaining "::" into a
    // dot.
    std::string name(fullName.substr(fullName.find("::") + 2));
    for (std::size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
    return name;
}

// The IntEnum class of an enumeration: a compiled type's once for all the
// registers that have it, a model file's field's its own.
py::object enumerationOf(const Field& field) {
    Registry& r = registry();
    const std::string_view full = field.layout ? field.layout->type : std::string_view(field.type);
    if (field.layout) {
        if (const auto at = r.enumerations.find(full); at != r.enumerations.end()) return at->second;
    } else if (const auto at = r.fileEnumerations.find(&field); at != r.fileEnumerations.end()) {
        return at->second;
    }
    py::list members;
    for (const Enumerator& e : field.enumerators) members.append(py::make_tuple(text(e.name), e.number));
    const std::string qualified = field.layout ? qualifiedName(full) : std::string(full);
    const std::size_t colons = full.rfind("::");
    const std::string_view shortName = colons == std::string_view::npos ? full : full.substr(colons + 2);
    py::object cls = r.intEnum(text(shortName), members, py::arg("module") = "phyreg",
                               py::arg("qualname") = qualified);
    cls.attr("__doc__") = text(std::string("The enumerators of ") + std::string(full) + ", by name and number.");
    if (field.layout) return r.enumerations.emplace(std::string(full), cls).first->second;
    return r.fileEnumerations.emplace(&field, cls).first->second;
}

std::unique_ptr<WordType> convert(const Description& d) {
    auto t = std::make_unique<WordType>();
    t->description = &d;
    for (const Field& f : d.fields) {
        FieldInfo info{&f, py::reinterpret_steal<py::object>(PyUnicode_InternFromString(f.name.c_str())), py::none(), {}};
        if (!f.enumerators.empty()) {
            info.enumeration = enumerationOf(f);
            if (f.width() <= keptWidth) {
                info.members.resize(std::size_t{1} << f.width());
                for (const Enumerator& e : f.enumerators) {
                    info.members[e.number] = info.enumeration.attr(text(e.name));
                }
            }
        }
        t->fieldIndex[info.name] = t->fields.size();
        t->fields.push_back(std::move(info));
    }
    for (std::size_t i = 0; i < d.computed.size(); ++i) t->computedIndex[text(d.computed[i].name)] = i;
    return t;
}

// What a Python object of the module refers to.
struct RegisterHandle {
    // Borrowed from the registry, which never frees it, so copies of the handle are cheap and stay
    // valid for as long as Python holds them.
    const WordType* type;
};
struct FieldHandle {
    const WordType* owner;
    std::size_t index;
    const FieldInfo& info() const { return owner->fields[index]; }
    const Field& layout() const { return *info().layout; }
};
struct EntryHandle {
    const Description* entry;
};

// __eq__ of a class: `same` for two of it, NotImplemented against anything else.
template <class T, class Same>
auto equality(Same same) {
    return [same](const T& a, py::handle b) -> py::object {
        // Returning NotImplemented instead of raising lets Python try the other operand and then
        // fall back to identity, so comparing with an int simply gives False.
        if (!py::isinstance<T>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
        return py::bool_(same(a, b.cast<const T&>()));
    };
}

py::object optional(std::string_view s) { return s.empty() ? py::object(py::none()) : py::object(text(s)); }

}  // namespace

py::object entryObject(const Description* d) {
    return d && d->place() ? py::cast(EntryHandle{d}) : py::object(py::none());
}

PyObject* FieldInfo::valueOf(std::uint32_t word) const {
    const std::uint32_t number = layout->get(word);
    if (number < members.size()) {
        if (PyObject* member = members[number].ptr()) return Py_NewRef(member);
    } else if (!enumeration.is_none()) {
        if (const Enumerator* e = layout->enumerator(number)) {
            return py::object(enumeration.attr(text(e->name))).release().ptr();
        }
    }
    return PyLong_FromUnsignedLong(number);
}

void WordType::check(std::uint32_t word) const {
    if (word <= 0xffff && description->place() != nullptr) return;  // every register takes every 16-bit word
    description->checkWord(word);
}

const WordType& wordTypeOf(const Description& d) {
    auto& byDescription = registry().byDescription;
    auto at = byDescription.find(&d);
    if (at == byDescription.end()) at = byDescription.emplace(&d, convert(d)).first;
    return *at->second;
}

const WordType& wordTypeNamed(py::handle name, const Model& model) {
    Registry& r = registry();
    const bool compiled = &model == &builtin();
    if (compiled) {
        if (PyObject* known = PyDict_GetItemWithError(r.byName.ptr(), name.ptr())) {
            return *static_cast<const WordType*>(PyLong_AsVoidPtr(known));
        }
        if (PyErr_Occurred()) throw py::error_already_set();  // an unhashable name
    }
    const std::string_view given = utf8(name, "a type name");
    const WordType& type = wordTypeOf(
        refusedAs(errors().unknownName, [&]() -> const Description& { return wordDescription(model, given); }));
    if (compiled) r.byName[name] = py::reinterpret_steal<py::object>(PyLong_FromVoidPtr(const_cast<WordType*>(&type)));
    return type;
}

py::object registerObject(const WordType& type) {
    auto& registers = registry().registers;
    auto at = registers.find(&type);
    if (at == registers.end()) at = registers.emplace(&type, py::cast(RegisterHandle{&type})).first;
    return at->second;
}

const WordType& wordTypeOfObject(py::handle object) {
    if (!py::isinstance<RegisterHandle>(object)) {
        throw py::type_error(std::string("a register must be a Register, not ") + Py_TYPE(object.ptr())->tp_name);
    }
    return *object.cast<const RegisterHandle&>().type;
}

py::object modelReached(const Description& d) {
    const Model* model = d.model;
    if (model == nullptr || model == &builtin()) return py::none();
    try {
        if (modelNamed(model->name()).get() == model) return text(model->name());
    } catch (const Refused&) {
    }
    return text(model->origin().empty() ? model->name() : model->origin());
}

std::pair<py::str, py::object> reachedBy(const WordType& type) {
    const Description& d = *type.description;
    py::object model = modelReached(d);
    // Its short name where that names it in its model, else its full one.
    const Model& in = d.model ? *d.model : builtin();
    try {
        const py::str name = text(type.shortName());
        if (&wordTypeNamed(name, in) == &type) return {name, model};
    } catch (const py::error_already_set&) {
    }
    return {text(d.typeName), model};
}

// at() throws for a kind outside the list, which is empty until addRegisters() has filled it.
py::object accessObject(ZovIvidov::Access access) { return registry().access.at(static_cast<std::size_t>(access)); }

void addRegisters(py::module_& m) {
    Registry& r = registry();
    py::module_ enumModule = py::module_::import("enum");
    r.intEnum = enumModule.attr("IntEnum");

    // The six access kinds, from the library's names; str() is the name.
    py::list kinds;
    for (unsigned i = 0; i <= static_cast<unsigned>(ZovIvidov::Access::sc); ++i) {
        const std::string_view name = ZovIvidov::accessName(static_cast<ZovIvidov::Access>(i));
        kinds.append(py::make_tuple(text(name), text(name)));
    }
    py::object strEnum = py::hasattr(enumModule, "StrEnum") ? enumModule.attr("StrEnum") : py::object();
    py::object access = strEnum ? strEnum("Access", kinds, py::arg("module") = "phyreg")
                                : enumModule.attr("Enum")("Access", kinds, py::arg("module") = "phyreg",
                                                          py::arg("type") = py::str().get_type());
    access.attr("__doc__") = "How a field behaves on the wire: RW (read-write), RO (read only), LH and LL (latched "
                             "high or low until read), RC (cleared when read: a counter), SC (self-clearing). "
                             "A str: Access.SC == 'SC' and str(Access.SC) is 'SC'.";
    if (!strEnum) access.attr("__str__") = py::str().get_type().attr("__str__");
    m.attr("Access") = access;
    for (py::handle kind : access) r.access.push_back(py::reinterpret_borrow<py::object>(kind));

    m.def(
        "types",
        [] {
            py::list names;
            for (const QimType* type : libraryTypes()) names.append(text(type->fullName().string().view()));
            return names;
        },
        "types() -> list[str]\n\nEvery registered type of the library by full name, in registration order, as "
        "`phyreg types` lists them.");

    py::class_<FieldHandle>(m, "Field", "A field of a register, as the library's layout publishes it.")
        .def_property_readonly("name", [](const FieldHandle& f) { return f.info().name; }, "The field's name: 'speed'.")
        .def_property_readonly(
            "bits", [](const FieldHandle& f) { return py::make_tuple(f.layout().hi, f.layout().lo); },
            "Its highest and lowest bit: (15, 14).")
        .def_property_readonly("mask", [](const FieldHandle& f) { return f.layout().mask; },
                               "Its bits in place in the word: 0xc000.")
        .def_property_readonly("width", [](const FieldHandle& f) { return f.layout().width(); }, "Its number of bits.")
        .def_property_readonly("access", [](const FieldHandle& f) { return accessObject(f.layout().access); },
                               "Its access kind, an Access.")
        .def_property_readonly(
            "type",
            [](const FieldHandle& f) {
                const Field& l = f.layout();
                if (l.layout) return text(l.layout->type);
                return text(l.enumerators.empty() ? "Qim::U" + std::to_string(l.width()) : l.type);
            },
            "Its type's registered full name: 'Qim::U1', 'ZovIvidov::CopperStatus1::Speed'; a model file's "
            "enumeration its REGISTER::FIELD.")
        .def_property_readonly("description", [](const FieldHandle& f) { return optional(f.layout().description); },
                               "What it is, in a line; None where none is known.")
        .def_property_readonly(
            "enumerators",
            [](const FieldHandle& f) {
                py::dict all;
                for (const Enumerator& e : f.layout().enumerators) all[text(e.name)] = e.number;
                return all;
            },
            "An enumeration's enumerators, name -> number, in declaration order; empty for a flag or a number.")
        .def_property_readonly("enum", [](const FieldHandle& f) { return f.info().enumeration; },
                               "The IntEnum class of an enumeration's values, or None.")
        .def("__eq__", equality<FieldHandle>([](const FieldHandle& a, const FieldHandle& b) {
                 return a.owner == b.owner && a.index == b.index;
             }))
        .def("__hash__", [](const FieldHandle& f) { return std::hash<const void*>()(f.owner) ^ f.index; })
        .def("__repr__", [](const FieldHandle& f) {
            const Field& l = f.layout();
            return py::str("Field({!r}, bits=({}, {}), access={})")
                .format(f.info().name, l.hi, l.lo, text(ZovIvidov::accessName(l.access)));
        });

    // A field by name, letter case aside as the tool takes it; refused with the tool's message.
    auto fieldNamed = [](const RegisterHandle& r, py::handle name) {
        const Description& d = *r.type->description;
        const std::string_view attribute = d.attributeNamed(utf8(name, "a field name"));
        for (std::size_t i = 0; i < d.fields.size(); ++i) {
            if (d.fields[i].name == attribute) return FieldHandle{r.type, i};
        }
        raise(errors().unknownName,
              d.shortName + " has no field " + quote(attribute) + didYouMean(attribute, d.attributeNames()));
    };
    py::class_<RegisterHandle>(m, "Register", R"(Register(name, *, model=None): a register type (or Address, or PortId), by any name the tool takes.

It takes a type's full or short name ("ZovIvidov::CopperStatus1",
"CopperStatus1"), the IEEE 802.3 name of a register ("BMSR") or an entry of
the map ("copperStatus1"), of the compiled family or of `model` (a Model,
a name or a model file); an unknown name raises UnknownNameError.  Calling
it gives a value: of a word, Register("BMSR")(0x796d), then of fields set
as replace() sets them, Register("CopperControl")(restartAneg=1) (from 0).
register.field("speed") or register["speed"] is a Field; each enumeration
class is an attribute (phyreg.CopperStatus1.Speed), and each register of
the compiled family an attribute of the module (phyreg.CopperStatus1).)")
        .def(py::init([](py::handle name, py::handle model) {
                 const std::shared_ptr<const Model> m = modelArgument(model);
                 return RegisterHandle{&wordTypeNamed(name, m ? *m : builtin())};
             }),
             py::arg("name"), py::kw_only(), py::arg("model") = py::none())
        .def_property_readonly("name", [](const RegisterHandle& r) { return text(r.type->description->typeName); },
                               "The type's registered full name: 'ZovIvidov::CopperStatus1'; a model file's "
                               "register's MODEL::NAME.")
        .def_property_readonly("short_name", [](const RegisterHandle& r) { return text(r.type->shortName()); },
                               "Its short name: 'CopperStatus1'.")
        .def_property_readonly(
            "width",
            [](const RegisterHandle& r) {
                const Description& d = *r.type->description;
                return d.wordBits != 0 ? py::cast(d.width) : py::none();
            },
            "The word's width in bits (16; Address 21); None for a type without a layout.")
        .def_property_readonly(
            "access",
            [](const RegisterHandle& r) {
                const Description& d = *r.type->description;
                return d.access ? accessObject(*d.access) : py::object(py::none());
            },
            "The word's access kind: RO when every field is read only, RW otherwise; None without a layout.")
        .def_property_readonly("description", [](const RegisterHandle& r) { return optional(r.type->description->description); },
                               "What it is, in a line; None where none is known.")
        .def_property_readonly("ieee", [](const RegisterHandle& r) { return optional(r.type->description->ieee); },
                               "The name IEEE 802.3 gives it ('BMSR'), or None.")
        .def_property_readonly(
            "reset",
            [](const RegisterHandle& r) {
                const std::optional<std::uint16_t>& reset = r.type->description->reset;
                return reset ? py::cast(*reset) : py::none();
            },
            "Its word after a reset, where known; else None.")
        .def_property_readonly(
            "fields",
            [](const RegisterHandle& r) {
                py::list fields;
                for (std::size_t i = 0; i < r.type->fields.size(); ++i) fields.append(py::cast(FieldHandle{r.type, i}));
                return fields;
            },
            "Its fields in row order, each a Field.")
        .def_property_readonly(
            "computed",
            [](const RegisterHandle& r) {
                py::list names;
                for (const Computed& c : r.type->description->computed) names.append(text(c.name));
                return names;
            },
            "The names of its computed values (Temperature: temperature, valid), read as attributes of a value.")
        .def_property_readonly("entry", [](const RegisterHandle& r) { return entryObject(r.type->description); },
                               "Where its model places it, a MapEntry; None for none.")
        .def_property_readonly(
            "model",
            [](const RegisterHandle& r) -> py::object {
                const Model* model = r.type->description->model;
                if (model == &builtin()) return modelObject(builtinModel());
                for (const FoundModel& f : foundModels()) {
                    if (f.model.get() == model) return modelObject(f.model);
                }
                return py::none();
            },
            "The Model that describes it, or None for one no longer known.")
        .def(
            "__call__",
            [](const RegisterHandle& r, const py::args& args, const py::kwargs& fields) {
                if (args.size() > 1) {
                    throw py::type_error("__call__() takes at most 1 positional argument (" +
                                         std::to_string(args.size()) + " given)");
                }
                std::uint32_t w = 0;
                if (args.size() == 1) {
                    w = wordArgument(args[0]);
                    r.type->check(w);
                }
                return py::reinterpret_steal<py::object>(newValueWith(*r.type, w, fields.ptr()));
            },
            "__call__(self, word=0, /, **fields)\n--\n\nThe RegisterValue of a word (an int, an object with "
            "__index__, or a str such as '0x8c00'; refused as decode() refuses it), 0 without one, then with "
            "the fields given set in order, as replace() sets them.")
        .def("field", fieldNamed, py::arg("name"),
             "field(self, name)\n--\n\nIts Field of that name (register['speed'] too); an unknown name raises "
             "UnknownNameError with the tool's message ('CopperControl has no field nope').")
        .def("__getitem__", fieldNamed, py::arg("name"))
        .def("__getattr__",
             [](const RegisterHandle& r, const py::str& name) -> py::object {
                 for (const FieldInfo& f : r.type->fields) {
                     if (!f.enumeration.is_none() && py::object(f.enumeration.attr("__name__")).equal(name)) return f.enumeration;
                 }
                 throw py::attribute_error("'Register' object has no attribute " + std::string(py::repr(name)));
             })
        .def("__reduce__",
             [](const RegisterHandle& r) -> py::object {
                 // One of the module's own by its name there, any other as Register(name, model=...).
                 const py::module_ phyreg = py::module_::import("phyreg");
                 const char* shortName = r.type->shortName().c_str();
                 if (r.type->description->model == &builtin() && py::hasattr(phyreg, shortName) &&
                     py::object(phyreg.attr(shortName)).is(registerObject(*r.type))) {
                     return text(r.type->shortName());
                 }
                 const auto [name, model] = reachedBy(*r.type);
                 py::object make = phyreg.attr("Register");
                 if (!model.is_none()) make = py::module_::import("functools").attr("partial")(make, py::arg("model") = model);
                 return py::make_tuple(make, py::make_tuple(name));
             })
        .def("__copy__", [](py::object self) { return self; })
        .def("__deepcopy__", [](py::object self, py::handle) { return self; })
        .def("__eq__", equality<RegisterHandle>([](const RegisterHandle& a, const RegisterHandle& b) { return a.type == b.type; }))
        .def("__hash__", [](const RegisterHandle& r) { return std::hash<const void*>()(r.type); })
        .def("__repr__", [](const RegisterHandle& r) {
            return py::str("Register({!r})").format(text(r.type->description->typeName));
        });

    // The place of an entry: its Clause 22 one, else its Clause 45 one.
    auto placeOf = [](const EntryHandle& e) -> const Place& {
        for (const Place& p : e.entry->places) {
            if (!p.device) return p;
        }
        return e.entry->places.front();
    };
    py::class_<EntryHandle>(m, "MapEntry", "A register of a model at its place: where it lives and what lives there.")
        .def_property_readonly("name", [](const EntryHandle& e) { return text(e.entry->name); },
                               "The entry's name: 'copperStatus1'.")
        .def_property_readonly(
            "page",
            [placeOf](const EntryHandle& e) {
                const Place& p = placeOf(e);
                return p.device ? py::none() : py::object(py::int_(p.page));
            },
            "Its page; None for a register of a Clause 45 device only.")
        .def_property_readonly("offset", [placeOf](const EntryHandle& e) { return placeOf(e).offset; },
                               "Its register on the page, or the Clause 45 device's register.")
        .def_property_readonly("place", [placeOf](const EntryHandle& e) { return text(placeOf(e).text()); },
                               "Its place as the tool writes it: '0:17', '7.0x003c'.")
        .def_property_readonly(
            "cl45",
            [](const EntryHandle& e) {
                const Place* p = e.entry->clause45();
                return p ? py::cast(std::uint32_t{*p->device} << 16 | p->offset) : py::none();
            },
            "Its Clause 45 address, device and register in one number (the compiled family's toCl45: 0x38011); None "
            "for a register of no Clause 45 place.")
        .def_property_readonly("ieee", [](const EntryHandle& e) { return optional(e.entry->ieee); },
                               "The name IEEE 802.3 gives the register ('BMSR'), or None.")
        .def_property_readonly("model", [](const EntryHandle& e) { return text(e.entry->model->name()); },
                               "The name of the model that describes it: 'builtin', 'ieee802.3'.")
        .def_property_readonly("read_whole", [](const EntryHandle& e) { return e.entry->readWhole; },
                               "Whether a read of the whole map reads it; False for one read only when named "
                               "(register 14, whose read moves the address it reaches).")
        .def_property_readonly(
            "type",
            [](const EntryHandle& e) {
                return e.entry->modelled() ? registerObject(wordTypeOf(*e.entry)) : py::object(py::none());
            },
            "The Register that lives there, or None where the map models none.")
        .def("__eq__", equality<EntryHandle>([](const EntryHandle& a, const EntryHandle& b) { return a.entry == b.entry; }))
        .def("__hash__", [](const EntryHandle& e) { return std::hash<const void*>()(e.entry); })
        .def("__repr__", [](const EntryHandle& e) {
            const Place* p = e.entry->place();
            if (p->device) return py::str("MapEntry({!r}, device={}, register={})").format(text(e.entry->name), *p->device, p->offset);
            return py::str("MapEntry({!r}, page={}, offset={})").format(text(e.entry->name), p->page, p->offset);
        });

    m.def(
        "map",
        [](py::handle model) {
            const std::shared_ptr<const Model> m = modelArgument(model);
            py::list entries;
            for (const Description* d : (m ? *m : builtin()).registers()) {
                if (d->place() != nullptr) entries.append(entryObject(d));
            }
            return entries;
        },
        py::kw_only(), py::arg("model") = py::none(),
        "map(*, model=None) -> list[MapEntry]\n\nThe registers of a model (the default register map without one) in "
        "its order, as `phyreg map` lists them.");

    using ZovIvidov::Clause22Address;
    // A page or offset the library's U8 cannot hold is refused with its message.
    auto byte = [](py::handle n) {
        if (!PyLong_Check(n.ptr())) throw py::type_error("a page or offset must be an int");
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(n.ptr(), &overflow);
        if (overflow == 0 && v >= 0 && v <= 0xff) return static_cast<Qim::U8>(v);
        const std::string given = valueText(n);
        refusedAs(errors().range, [&] { fromText(*QimType::typeNode("Qim::U8"), given); });
        throw py::value_error("a page or offset must fit 8 bits");  // the library took it: cannot be
    };
    py::class_<Clause22Address>(m, "Clause22Address", "Clause22Address(page, offset): a register's place on the paged Clause 22 interface.  A page or offset "
                                      "above 255 raises RangeError (the library's U8 refusal).")
        .def(py::init([byte](py::handle page, py::handle offset) { return Clause22Address(byte(page), byte(offset)); }),
             py::arg("page"), py::arg("offset"))
        .def_property_readonly("page", [](const Clause22Address& a) { return a.page(); }, "The page.")
        .def_property_readonly("offset", [](const Clause22Address& a) { return a.offset(); }, "The register on the page.")
        .def_property_readonly("cl45", &Clause22Address::toCl45,
                               "The Clause 45 address: device 3, register 0x8000 + 32 * page + offset (toCl45).")
        .def("__eq__", equality<Clause22Address>([](const Clause22Address& a, const Clause22Address& b) { return a == b; }))
        .def("__hash__", [](const Clause22Address& a) { return a.toCl45(); })
        .def("__str__", [](const Clause22Address& a) { return text(ZovIvidov::valueToStrep(a).view()); })
        .def("__repr__", [](const Clause22Address& a) {
            return py::str("Clause22Address(page={}, offset={})").format(a.page(), a.offset());
        });

    // Each register type of the compiled family by its short name
    // (phyreg.CopperStatus1), where that names no other of the module's:
    // where pickle finds it, and its enumeration classes (CopperStatus1.Speed).
    for (const QimType* type : libraryTypes()) {
        const std::string full(type->fullName().string().view());
        const Description* d = nullptr;
        try {
            d = &wordDescription(builtin(), full);
        } catch (const Refused&) {
            continue;  // no register: an enumeration, a framework type
        }
        const WordType& t = wordTypeOf(*d);
        if (!py::hasattr(m, t.shortName().c_str())) m.attr(t.shortName().c_str()) = registerObject(t);
    }
}

}  // namespace phyreg::python
