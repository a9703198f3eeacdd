// SPDX-License-Identifier: MIT
// phyreg.Model: a model of registers (the engine's phyreg/Model.h), the
// compiled family's or a model file's; phyreg.models(), every model the
// search finds.  A model that a value, a record or a register of it may
// refer to is kept for the process's life, as the registers are.
#include "Binding.h"

#include <phyreg/ModelFile.h>
#include <phyreg/Models.h>
#include <phyreg/Number.h>

#include <set>

namespace phyreg::python {

namespace {

struct ModelHandle {
    std::shared_ptr<const Model> model;
    std::vector<std::string> shadowed;  // as the search found it
    std::string shadowedBy;
};

// Every model handed out, kept: the module's registers point into them.
// Filled under the interpreter lock, which every caller holds.
std::shared_ptr<const Model> kept(std::shared_ptr<const Model> model) {
    static auto* const all = new std::set<std::shared_ptr<const Model>>;
    all->insert(model);
    return model;
}

std::shared_ptr<const Model> oneModel(py::handle given) {
    if (py::isinstance<ModelHandle>(given)) return given.cast<const ModelHandle&>().model;
    if (PyUnicode_Check(given.ptr()) || PyBytes_Check(given.ptr()) || py::hasattr(given, "__fspath__")) {
        const std::string name = pathOf(given);
        try {
            return modelNamed(name);
        } catch (const UnknownName& e) {
            raise(errors().unknownName, e.what());
        } catch (const ModelRefused&) {
            throw;
        } catch (const Refused& e) {
            raiseFileRefused(e.what(), name, py::module_::import("os").attr("fspath")(given));
        }
    }
    throw py::type_error(std::string("a model is a Model, a name or a file, not ") + Py_TYPE(given.ptr())->tp_name);
}

}  // namespace

std::shared_ptr<const Model> modelArgument(py::handle given) {
    if (given.is_none()) return nullptr;
    if (PyList_Check(given.ptr()) || PyTuple_Check(given.ptr())) {
        std::vector<std::shared_ptr<const Model>> models;
        for (py::handle one : given) models.push_back(oneModel(one));
        if (models.empty()) throw py::value_error("a list of models names at least one");
        return kept(Model::layered(std::move(models)));
    }
    return kept(oneModel(given));
}

std::shared_ptr<const Model> modelObjectKept(std::shared_ptr<const Model> model) { return kept(std::move(model)); }

py::object modelObject(std::shared_ptr<const Model> model) { return py::cast(ModelHandle{kept(std::move(model)), {}, ""}); }

void addModels(py::module_& m) {
    py::class_<ModelHandle>(m, "Model", R"(A model of a PHY's registers: what each register is, by name and by place.

builtin is the compiled family (the library's register types at the places
of its default map); a model file (YAML, docs/models.md) describes others.
Model.load(path) reads a file, Model.named(name) gives a model by name, and
models() lists every model the search finds.  A model is decoded by where
a model= argument takes one: decode(), Register(), Phy(), dump.read().)")
        .def_static(
            "load",
            [](py::handle path) {
                const std::string file = pathOf(path);
                try {
                    return ModelHandle{kept(loadModel(file)), {}, ""};
                } catch (const ModelRefused&) {
                    throw;
                } catch (const Refused& e) {
                    raiseFileRefused(e.what(), file, py::module_::import("os").attr("fspath")(path));
                }
            },
            py::arg("path"),
            "load(path) -> Model\n\nA model file (a path), its extends among the models built in and found.  A file "
            "that is not sound raises ModelError with each of its faults, one that cannot be read AccessError "
            "(MissingFileError, FilePermissionError: see dump.read).")
        .def_static(
            "named",
            [](const std::string& name) {
                try {
                    std::shared_ptr<const Model> model = modelNamed(name);
                    return ModelHandle{kept(std::move(model)), {}, ""};
                } catch (const UnknownName& e) {
                    raise(errors().unknownName, e.what());
                }
            },
            py::arg("name"),
            "named(name) -> Model\n\nA model built in ('builtin') or found by the search, by its name; a FILE as "
            "--model takes one is read.  An unknown name raises UnknownNameError.")
        .def_property_readonly("name", [](const ModelHandle& h) { return text(h.model->name()); }, "Its name: 'builtin'.")
        .def_property_readonly(
            "description",
            [](const ModelHandle& h) {
                return h.model->description().empty() ? py::object(py::none()) : py::object(text(h.model->description()));
            },
            "What it describes, in a line; None for none.")
        .def_property_readonly(
            "file",
            [](const ModelHandle& h) {
                return h.model->origin().empty() ? py::object(py::none()) : py::object(text(h.model->origin()));
            },
            "The file it was read from; None for a model built in.")
        .def_property_readonly(
            "identifiers",
            [](const ModelHandle& h) {
                py::list ids;
                for (const Identifier& id : h.model->identifiers()) ids.append(py::make_tuple(id.value, id.mask));
                return ids;
            },
            "The identifiers it claims, each (value, mask) over the 32 bits of registers 2 and 3.")
        .def_property_readonly(
            "extends",
            [](const ModelHandle& h) {
                py::list names;
                for (const std::string& n : h.model->extends()) names.append(text(n));
                return names;
            },
            "The names of the models whose registers it adds to.")
        .def_property_readonly(
            "page_register",
            [](const ModelHandle& h) {
                return h.model->pageRegister() ? py::object(py::int_(*h.model->pageRegister())) : py::object(py::none());
            },
            "The page register of a paged model (22 for builtin); None for a model without pages.")
        .def_property_readonly(
            "shadowed",
            [](const ModelHandle& h) {
                py::list what;
                for (const std::string& s : h.shadowed) what.append(text(s));
                return what;
            },
            "What of it a model of an earlier folder wins over, as models() found it: 'name', or a claim "
            "'0x11112220/0xfffffff0'; empty otherwise.")
        .def_property_readonly(
            "registers",
            [](const ModelHandle& h) {
                py::list entries;
                for (const Description* d : h.model->registers()) {
                    if (d->place() != nullptr) entries.append(entryObject(d));
                }
                return entries;
            },
            "Every register it decodes with its place, in its order, each a MapEntry.")
        .def(
            "register",
            [](const ModelHandle& h, py::handle name) { return registerObject(wordTypeNamed(name, *h.model)); },
            py::arg("name"),
            "register(name) -> Register\n\nA register of the model by any of its names (or a compiled type's); an "
            "unknown name raises UnknownNameError.")
        .def(
            "export", [](const ModelHandle& h) { return text(modelFile(*h.model)); },
            "export() -> str\n\nThe model as a model file, as `phyreg export` writes it.")
        .def("__eq__", [](const ModelHandle& a, py::handle b) -> py::object {
            if (!py::isinstance<ModelHandle>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            return py::bool_(a.model == b.cast<const ModelHandle&>().model);
        })
        .def("__hash__", [](const ModelHandle& h) { return std::hash<const void*>()(h.model.get()); })
        .def("__repr__", [](const ModelHandle& h) {
            if (h.model->origin().empty()) return py::str("Model({!r})").format(text(h.model->name()));
            return py::str("Model({!r}, file={!r})").format(text(h.model->name()), text(h.model->origin()));
        });

    m.def(
        "models",
        [] {
            py::list models;
            for (const FoundModel& f : foundModels()) models.append(py::cast(ModelHandle{kept(f.model), f.shadowed, f.shadowedBy}));
            return models;
        },
        "models() -> list[Model]\n\nEvery model there is, as `phyreg models` lists them: those built in, then each "
        "model file found in the folders searched (PHYREG_MODELS, XDG_CONFIG_HOME/phyreg/models, /etc/phyreg/models, "
        "the installed share/phyreg/models).  Files that are not sound are left out.");
}

}  // namespace phyreg::python
