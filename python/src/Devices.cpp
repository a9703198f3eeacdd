// SPDX-License-Identifier: MIT
// phyreg.Phy: a device's PHY through the engine's Phy, page-safe as the
// tool is: every call runs inside the engine's onPhy, which puts the page
// register back as it was found.  The interpreter lock is released around
// the bus I/O (and around opening a kernel interface, and a save); a call holds the
// PHY's own lock meanwhile, and a trace callable gets the interpreter lock
// back for each access.  A Phy closed (close(), or the end of a `with`
// block) lets its device go and refuses every call that would reach it.
#include "Binding.h"

#include <phyreg/Device.h>
#include <phyreg/Models.h>
#include <phyreg/Names.h>
#include <phyreg/Number.h>
#include <phyreg/Phy.h>
#include <phyreg/Source.h>
#include <phyreg/Target.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace phyreg::python {

namespace {

constexpr std::string_view filePrefix = "file:";

// What a Phy opens: a DEVICE as the tool takes one (file:PATH for a dump's
// path), or a dump's file object.
struct Opening {
    std::string device;
    py::object filename = py::none();  // a dump's path, as a refusal of its file names it
    py::object stream = py::none();    // a dump's file object
};

// Phy.from_dump's dump: a path (str, bytes, path-like) or a file object.
Opening dumpOpening(py::handle dump) {
    if (!isPath(dump)) return {"", py::none(), py::reinterpret_borrow<py::object>(dump)};
    py::object filename = py::module_::import("os").attr("fspath")(dump);
    return {std::string(filePrefix) + pathOf(filename), filename};
}

// Phy()'s device: a DEVICE (str or bytes), or a dump's path (path-like).
Opening deviceOpening(py::handle device) {
    if (PyUnicode_Check(device.ptr()) || PyBytes_Check(device.ptr())) {
        std::string argument = PyBytes_Check(device.ptr()) ? std::string(py::reinterpret_borrow<py::bytes>(device))
                                                           : std::string(utf8(device, "a device"));
        if (!argument.starts_with(filePrefix)) return {std::move(argument)};
        py::object filename = text(std::string_view(argument).substr(filePrefix.size()));
        return {std::move(argument), std::move(filename)};
    }
    if (py::hasattr(device, "__fspath__")) return dumpOpening(device);
    throw py::type_error(std::string("a device is a DEVICE (a str) or a dump's path, not ") + Py_TYPE(device.ptr())->tp_name);
}

// The device opened: a DEVICE with the interpreter lock released (a kernel
// interface is asked for its PHY), a file object read whole through its
// read() with it held.  A refusal is an AccessError (a dump's file as
// raiseFileRefused says; a dump with refused lines a DumpError).
Device openDevice(const Opening& opening, const DumpOptions& options) {
    try {
        if (!opening.stream.is_none()) {
            const std::unique_ptr<Source> source = openSource(opening.stream);
            auto bus = std::make_unique<DumpBus>(*source, options);
            DumpBus* dump = bus.get();
            return Device{std::string(filePrefix) + streamName(opening.stream), 0, std::move(bus), dump, "", nullptr};
        }
        py::gil_scoped_release released;
        return Device::open(opening.device, environment(), options);
    } catch (const DumpRefused&) {
        throw;
    } catch (const Refused& e) {
        if (opening.filename.is_none()) raise(errors().access, e.what());
        raiseFileRefused(e.what(), opening.device.substr(filePrefix.size()), opening.filename);
    }
}

// A run, PAGE:FIRST-LAST, told from a name as the engine tells it
// (Target.h): read() gives a list of it however few registers it has.
bool isRun(std::string_view name) {
    const std::size_t colon = name.find(':');
    return looksLikeNumber(name) && colon != std::string_view::npos && name.find('-', colon) != std::string_view::npos;
}

class Session {
public:
    // The model given, or the one the PHY's identifier chooses, as the tool
    // chooses it (phyreg::modelOfDevice), its bus I/O with the interpreter
    // lock released.
    Session(const Opening& opening, const DumpOptions& options, bool cl45, bool dryRun, py::object trace,
            std::shared_ptr<const Model> model)
        : device_(openDevice(opening, options)), filename_(opening.filename), cl45_(cl45), dryRun_(dryRun),
          trace_(std::move(trace)), tracing_(!trace_.is_none()), model_(std::move(model)) {
        const Trace traced = [this](const BusAccess& a) { this->traced(a); };
        if (model_ != nullptr) {
            if (device_.dump != nullptr) device_.dump->use(*model_);
        } else {
            std::string notPutBack;
            locked([&] {
                model_ = modelOfDevice(device_, cl45_, traced, [&](const std::string& m) { notPutBack = m; }).model;
            });
            if (!notPutBack.empty()) raise(errors().access, notPutBack);
            model_ = modelObjectKept(model_);
        }
        phy_.emplace(device_, *model_, cl45_, traced);
    }

    // Runs `body` on the PHY inside onPhy, the interpreter lock released;
    // a bus refusal, a page not put back and a trace's error are raised
    // once the lock is back.
    void run(const std::function<void()>& body) {
        std::string notPutBack;
        refusedAs(errors().access, [&] {
            locked([&] { onPhy(phy(), body, [&](const std::string& message) { notPutBack = message; }); });
        });
        if (!notPutBack.empty()) raise(errors().access, notPutBack);
    }

    // Writes a dump-backed PHY's words back to its file, holding the PHY.
    void save() {
        bool noFile = false;
        std::optional<std::string> refusal;
        locked([&] {
            phy();  // refused once closed
            if (device_.dump == nullptr || device_.file.empty() || device_.file == "-") {
                noFile = true;
                return;
            }
            try {
                const std::unique_ptr<UpdatedFile> file = environment().update(device_.file);
                device_.dump->save(*file);
            } catch (const Refused& e) {
                refusal = e.what();
            }
        });
        if (noFile) raise(errors().error, "save() writes back the file of a file:DUMP device");
        if (refusal) raiseFileRefused(*refusal, device_.file, filename_);
    }

    // Lets the device go once no call holds the PHY: a kernel interface's
    // descriptor, a dump's words, the trace.
    void close() {
        locked([&] {
            phy_.reset();
            device_.bus.reset();
            device_.dump = nullptr;
            device_.updated.reset();
            tracing_ = false;
        });
        trace_ = py::none();
    }

    // The PHY, only while it is open: every use goes through here.
    Phy& phy() {
        if (!phy_) throw py::value_error("the Phy is closed");
        return *phy_;
    }
    const Model& model() const { return *model_; }
    const std::shared_ptr<const Model>& modelPtr() const { return model_; }
    Device& device() { return device_; }
    bool cl45() const { return cl45_; }
    bool dryRun() const { return dryRun_; }

private:
    // What a call's trace left: its first exception, after which no access
    // of the call is traced.  It lives in the call's own frame.
    struct CallTrace {
        std::optional<py::error_already_set> error;
    };

    // Runs `body` holding the PHY's lock, the interpreter lock released,
    // its accesses traced for this call alone; once the interpreter lock is
    // back, the trace's exception is raised, before any failure of the body.
    void locked(const std::function<void()>& body) {
        if (running_.load() == std::this_thread::get_id()) {
            throw py::value_error("a trace must not use the Phy it traces");
        }
        CallTrace call;
        std::exception_ptr failure;
        {
            py::gil_scoped_release released;
            const std::lock_guard lock(mutex_);
            running_ = std::this_thread::get_id();
            call_ = &call;
            try {
                body();
            } catch (...) {
                failure = std::current_exception();
            }
            call_ = nullptr;
            running_ = std::thread::id();
        }
        if (call.error) throw std::move(*call.error);
        if (failure) std::rethrow_exception(failure);
    }

    // The engine traces only inside locked(), this call's thread holding
    // the PHY's lock: call_ is this call's.
    void traced(const BusAccess& access) {
        CallTrace& call = *call_;
        if (!tracing_ || call.error) return;
        py::gil_scoped_acquire held;
        try {
            trace_(access);
        } catch (py::error_already_set& e) {
            call.error.emplace(std::move(e));
        }
    }

    Device device_;
    py::object filename_;  // a dump's path as refusals of its file name it; None for a DEVICE
    bool cl45_, dryRun_;
    py::object trace_;
    bool tracing_;
    std::shared_ptr<const Model> model_;
    std::mutex mutex_;
    std::atomic<std::thread::id> running_{};  // the thread whose call holds mutex_, for a trace's own calls
    CallTrace* call_ = nullptr;               // that call's; read and written under mutex_ only
    std::optional<Phy> phy_;
};

py::list recordList(const std::vector<Record>& records) {
    py::list list;
    for (const Record& r : records) list.append(recordObject(r));
    return list;
}

// An engine warning made ready for Python, where it is named WriteWarning: the field is resolved
// to its name and the texts are owned.
struct Warning {
    py::object field;  // its name, or None
    std::string written, readBack;
    std::uint32_t bits;
};

// The engine's WriteResult made ready for Python and bound under that name, with registers as
// Record objects and fields as names.
struct Written {
    std::string name;
    bool whole, dryRun;
    py::object old, written, readBack;
    py::list changed, warnings;
};

struct Snapshot {
    std::string device;
    unsigned phy;
    std::string date, text;
    py::object identity;
    py::list records;
};

}  // namespace

const std::string* snapshotTextOf(py::handle item) {
    return py::isinstance<Snapshot>(item) ? &item.cast<const Snapshot&>().text : nullptr;
}

namespace {

// The registers a name names: a map entry (by entry, type or IEEE name), a
// place, a run of places or a Clause 45 register; UnknownNameError for a
// name of no register, RangeError for a place out of range.
std::vector<Target> targetsOf(const Model& model, py::handle name) {
    const std::string_view given = utf8(name, "a register name");
    return refusedAs(errors().unknownName, [&] { return targetsNamed(model, given); });
}

py::object identityObject(const std::optional<Identity>& identity) {
    return identity ? py::cast(*identity) : py::object(py::none());
}

Written writtenOf(const WriteResult& w) {
    Written out{labelOf(w.target), w.whole, w.dryRun, recordObject(w.before), recordObject(w.after), py::none(), py::list(), py::list()};
    if (!w.dryRun) out.readBack = recordObject(w.back);
    for (const std::size_t i : w.shown) out.changed.append(text(w.after.fields[i].field->name));
    for (const WriteWarning& warning : w.warnings) {
        py::object field = warning.field ? py::object(text(warning.field->name)) : py::object(py::none());
        out.warnings.append(py::cast(Warning{field, warning.written, warning.readBack, warning.bits}));
    }
    return out;
}

// Phy.write: a whole word, or fields assigned in order, each field's value
// read as replace() reads it and handed to the engine as a number.
Written write(Session& s, py::handle name, py::handle word, const py::kwargs& fields) {
    const std::vector<Target> targets = targetsOf(s.model(), name);
    if (targets.size() != 1) {
        raise(errors().error, "write() takes one register; " + std::string(utf8(name, "a register name")) + " names " +
                                  std::to_string(targets.size()));
    }
    const Target& target = targets.front();
    WriteRequest request{target, {}, {}, s.dryRun()};
    std::vector<std::string> assignments;
    assignments.reserve(fields.size());  // the requests' views into them stay put
    if (!word.is_none()) {
        if (fields.size() != 0) throw py::type_error("write() takes a whole word or fields, not both");
        request.word = wordArgument(word);
    } else {
        if (fields.size() == 0) throw py::type_error("write() takes a whole word or fields: write('BMCR', restartAneg=1)");
        const WordType* type =
            target.description && target.description->modelled() ? &wordTypeOf(*target.description) : nullptr;
        for (auto [key, value] : fields) {
            const std::string_view attribute = utf8(key, "a field name");
            std::string number;
            if (type != nullptr) {
                if (PyObject* index = PyDict_GetItemWithError(type->fieldIndex.ptr(), key.ptr())) {
                    number = decimal(fieldNumber(type->fields[static_cast<std::size_t>(PyLong_AsSsize_t(index))], value));
                } else if (PyErr_Occurred()) {
                    throw py::error_already_set();
                }
            }
            if (number.empty()) number = valueText(value);
            assignments.push_back(std::string(attribute) + "=" + number);
            request.writes.push_back(Assignment{assignments.back(), attribute.size()});
        }
    }
    checkWrite(request);  // refused before the PHY is touched
    WriteResult result;
    s.run([&] { result = writeRegister(s.phy(), request); });
    return writtenOf(result);
}

}  // namespace

void addDevices(py::module_& m) {
    py::class_<BusAccess>(m, "BusAccess", "One bus access as the engine made it, handed to a Phy's trace.")
        .def_readonly("write", &BusAccess::write, "True for a write, False for a read.")
        .def_readonly("phy", &BusAccess::phy, "The PHY address.")
        .def_property_readonly("register", [](const BusAccess& a) { return a.reg.number; },
                               "The register: 0-31 on Clause 22, the device's register on Clause 45.")
        .def_property_readonly(
            "device", [](const BusAccess& a) { return a.reg.device ? py::cast(*a.reg.device) : py::none(); },
            "The Clause 45 device, or None on Clause 22.")
        .def_readonly("word", &BusAccess::word, "The word read or written.")
        .def_readonly("failed", &BusAccess::failed, "True when the access failed.")
        .def("__repr__", [](const BusAccess& a) {
            return py::str("BusAccess({}, phy={}, register={}, word={}{})")
                .format(a.write ? "write" : "read", a.phy, a.reg.text(), hex(a.word, 4), a.failed ? ", failed" : "");
        });

    py::class_<Warning>(m, "WriteWarning",
                        "What read back differently after a write: a field written, the bits no field names, or "
                        "the whole word of a register without a type.")
        .def_readonly("field", &Warning::field, "The field's name, or None.")
        .def_readonly("written", &Warning::written, "What was written: the library's text of the field's value, or "
                                                    "the word in hexadecimal.")
        .def_readonly("read_back", &Warning::readBack, "What reads back, likewise.")
        .def_readonly("bits", &Warning::bits, "The unnamed bits that differ; 0 for a field or a word of no type.")
        .def("__repr__", [](const Warning& w) {
            return py::str("WriteWarning({!r}, written={!r}, read_back={!r})").format(w.field, w.written, w.readBack);
        });

    py::class_<Written>(m, "WriteResult", "What Phy.write did: the words as records, and its warnings.")
        .def_readonly("name", &Written::name, "The map entry written.")
        .def_readonly("whole", &Written::whole, "True when a whole word was written.")
        .def_readonly("dry_run", &Written::dryRun, "True when nothing was written (Phy(dry_run=True)).")
        .def_readonly("old", &Written::old, "The register as read first, a Record.")
        .def_readonly("written", &Written::written, "The word written (or that would be), a Record.")
        .def_readonly("read_back", &Written::readBack, "The register as read back, a Record; None for a dry run.")
        .def_readonly("changed", &Written::changed, "The fields that changed or read back differently, by name.")
        .def_readonly("warnings", &Written::warnings,
                      "A WriteWarning for each field written that reads back differently (not those the PHY "
                      "changes by itself: LH, LL, RC, SC), and for differing bits no field names.")
        .def("__repr__", [](const Written& w) {
            return py::str("WriteResult({!r}, old={}, written={}, warnings={})")
                .format(w.name, w.old.attr("word"), w.written.attr("word"), py::len(w.warnings));
        });

    py::class_<Identity>(m, "Identity",
                         "A PHY's identifier (registers 2 and 3) and its parts as IEEE 802.3 22.2.4.3.1 splits it.")
        .def_readonly("identifier", &Identity::identifier, "The 32-bit identifier: register 2, then register 3.")
        .def_property_readonly("oui", &Identity::oui, "The identifier shifted right by 10: the OUI's 22 bits.")
        .def_property_readonly("model", &Identity::model, "The model number: register 3, bits 9..4.")
        .def_property_readonly("revision", &Identity::revision, "The revision: register 3, bits 3..0.")
        .def_property_readonly("answers", &Identity::answers,
                               "Whether a PHY answers with it: neither all ones (a bus no PHY drives) nor all zeros.")
        .def("__eq__", [](const Identity& a, const Identity& b) { return a.identifier == b.identifier; })
        .def("__hash__", [](const Identity& i) { return std::hash<std::uint32_t>()(i.identifier); })
        .def("__repr__", [](const Identity& i) {
            return py::str("Identity({}, oui={}, model={}, revision={})")
                .format(hex(i.identifier, 8), hex(i.oui(), 6), i.model(), i.revision());
        });

    py::class_<Snapshot>(m, "Snapshot",
                         "Every register of the map read off a PHY, dated; iterating it gives its records, and "
                         "dump.write() writes it as its text.")
        .def_readonly("device", &Snapshot::device, "The device as given.")
        .def_readonly("phy", &Snapshot::phy, "The PHY address.")
        .def_readonly("date", &Snapshot::date, "When, ISO 8601 in UTC (SOURCE_DATE_EPOCH when it is set).")
        .def_readonly("identity", &Snapshot::identity, "The PHY's Identity, or None when it has none.")
        .def_readonly("records", &Snapshot::records,
                      "A Record for each entry of the map, in table order, then for each place named besides.")
        .def_readonly("text", &Snapshot::text,
                      "The snapshot as a dump of the native format, as `phyreg snapshot` prints it.")
        .def("__eq__", [](const Snapshot& a, py::handle b) -> py::object {
            if (!py::isinstance<Snapshot>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            const Snapshot& o = b.cast<const Snapshot&>();
            return py::bool_(a.device == o.device && a.phy == o.phy && a.date == o.date && a.text == o.text &&
                             a.identity.is_none() == o.identity.is_none() && (a.identity.is_none() || a.identity.equal(o.identity)) &&
                             a.records.equal(o.records));
        })
        .def("__hash__", [](const Snapshot& s) { return py::hash(py::make_tuple(s.device, s.phy, s.date, s.text, py::tuple(s.records))); })
        .def("__iter__", [](const Snapshot& s) { return py::iter(s.records); },
             "__iter__(self, /)\n--\n\nIts records, in order.")
        .def("__str__", [](const Snapshot& s) { return text(s.text); })
        .def("__repr__", [](const Snapshot& s) {
            return py::str("Snapshot({!r}, phy={}, date={!r})").format(s.device, s.phy, s.date);
        });

    auto open = [](const Opening& opening, bool cl45, bool dryRun, py::object trace, py::handle format,
                   py::handle page, py::handle model) {
        if (!trace.is_none() && !PyCallable_Check(trace.ptr())) throw py::type_error("trace must be callable");
        std::shared_ptr<const Model> given = modelArgument(model);
        return std::make_unique<Session>(opening, dumpOptions(format, page), cl45, dryRun, std::move(trace),
                                         std::move(given));
    };
    py::class_<Session>(m, "Phy", R"(Phy(device, *, cl45=False, dry_run=False, trace=None, format=None, page=None, model=None)

A device's PHY, read and written by register name, page-safe.

Phy(device) takes a DEVICE as the tool does, a str: "eth0" (the PHY its
driver reports), "eth0/1" (PHY address 1 on eth0's bus), "stmmac-0:01" (the
kernel's MDIO name of a PHY, reached through the network interface on its
bus that sysfs names) or "file:DUMP" (a dump standing for a PHY); a
path-like object (pathlib.Path) is a dump's path, as "file:" and its path
is; Phy.from_dump(path) takes a path or a file object.  A live PHY goes through
Linux's MII ioctls, which need CAP_NET_ADMIN.  Every call puts the page
register back as it found it, also when an access fails; accesses to one
page select it once.  cl45=True reaches each register at its Clause 45
address instead; dry_run=True writes nothing but the page register's
select and restore; trace, a callable, gets each bus access as a BusAccess
(an exception it raises is raised once the call is done and the page put
back); format and page read a file: dump as dump.read() does.  Its
registers are decoded by `model` (a Model, a name or a model file) or,
without one, by the model that claims its identifier (registers 2 and 3,
read only where a model file claims one; a dump's 0:2 and 0:3 lines),
builtin where none does; a model without pages touches no page register.
The interpreter lock is released during bus I/O.  Failures of the device raise
AccessError, a dump with refused lines DumpError, a page register that
could not be put back AccessError naming it; a dump's file that is not
there MissingFileError, one not permitted FilePermissionError.

A Phy is a context manager: `with Phy(...) as phy:` closes it once the
block is done (close()).)")
        .def(py::init([open](py::handle device, bool cl45, bool dryRun, py::object trace, py::handle format,
                             py::handle page, py::handle model) {
                 return open(deviceOpening(device), cl45, dryRun, std::move(trace), format, page, model);
             }),
             py::arg("device"), py::kw_only(), py::arg("cl45") = false, py::arg("dry_run") = false,
             py::arg("trace") = py::none(), py::arg("format") = py::none(), py::arg("page") = py::none(),
             py::arg("model") = py::none(),
             "__init__(self, /, device, *, cl45=False, dry_run=False, trace=None, format=None, page=None, "
             "model=None)\n--\n\nOpens the device: see Phy.")
        .def_static(
            "from_dump",
            [open](py::handle path, bool cl45, bool dryRun, py::object trace, py::handle format, py::handle page,
                   py::handle model) {
                return open(dumpOpening(path), cl45, dryRun, std::move(trace), format, page, model);
            },
            py::arg("path"), py::kw_only(), py::arg("cl45") = false, py::arg("dry_run") = false,
            py::arg("trace") = py::none(), py::arg("format") = py::none(), py::arg("page") = py::none(),
            py::arg("model") = py::none(),
            "from_dump(path, *, cl45=False, dry_run=False, trace=None, format=None, page=None, model=None)\n--\n\n"
            "The Phy that a dump (either format) stands for: a path, as Phy('file:' + path), or a file object "
            "(text or binary), read whole at once, whose Phy has no file to save().  It starts on the page of "
            "its 0:22 line; writes change it in memory (save() writes it back).")
        .def_property_readonly("model", [](Session& s) { return modelObject(s.modelPtr()); },
                               "The Model its registers are decoded by: the one given, or the one its identifier "
                               "chooses (builtin where none claims it).")
        .def_property_readonly("device", [](Session& s) { return text(s.device().interface); },
                               "The device as given, without /ADDR; for an MDIO name the interface that reaches it.")
        .def_property_readonly("address", [](Session& s) { return s.device().phy; }, "The PHY address, 0-31.")
        .def_property_readonly("cl45", &Session::cl45, "True when registers are reached by Clause 45 address.")
        .def_property_readonly("dry_run", &Session::dryRun, "True when writes only show what they would write.")
        .def(
            "read",
            [](Session& s, const py::args& names) -> py::object {
                std::vector<Target> targets;
                for (py::handle name : names) {
                    for (const Target& t : targetsOf(s.model(), name)) targets.push_back(t);
                }
                const bool one = names.size() == 1 && targets.size() == 1 && !isRun(utf8(names[0], "a register name"));
                std::vector<Record> records;
                s.run([&] {
                    if (targets.empty()) targets = wholeMap(s.phy());
                    records = readRecords(s.phy(), targets);
                });
                if (one) return recordObject(records.front());
                return recordList(records);
            },
            R"(read(self, /, *names)
--

Registers by name or place: an entry of the map, its type or its IEEE name
(BMSR), "PAGE:OFFSET" (page 0-255, offset 0-31), a run "PAGE:FIRST-LAST",
or "DEV.REG", a Clause 45 device's register ("7.60", "3.0x8000"), reached
through registers 13 and 14 (register 13 put back as found) or directly
with cl45=True.  A place of the map is decoded as its register; any other
shows its word.

One name of one register gives its Record; several names, a run (however
few registers it has: "0:17-17" too) or none (every register of the map in
table order) a list of them.  A register that could
not be read has its .error; an unknown name raises UnknownNameError and a
place out of range RangeError before the PHY is touched.)")
        .def(
            "identity",
            [](Session& s) {
                std::optional<Identity> identity;
                s.run([&] { identity = readIdentity(s.phy()); });
                return identityObject(identity);
            },
            "identity(self, /)\n--\n\nRegisters 2 and 3, read page-safe: the PHY's Identity, its identifier "
            "and its parts; None when they cannot be read (a dump without them).")
        .def("write", &write, py::arg("name"), py::arg("word") = py::none(), py::pos_only(),
             R"(write(self, name, word=None, /, **fields)
--

Changes a register, reads it back and says what changed.

The name is any that read() takes, naming one register.  Either a whole
word (an int or a WORD text) or fields by name, in order
(values as RegisterValue.replace takes them), assigned to the word read.
What software cannot write (RO, LH, LL, RC fields) is refused before the
PHY is touched.  Returns a WriteResult; what reads back differently is in
its .warnings, never printed.)")
        .def(
            "snapshot",
            [](Session& s, const py::args& names) {
                const std::string date = snapshotDate();
                std::vector<Target> named;
                for (py::handle name : names) {
                    for (const Target& t : targetsOf(s.model(), name)) named.push_back(t);
                }
                std::optional<Identity> identity;
                std::vector<Record> records;
                s.run([&] {
                    std::vector<Target> targets = wholeMap(s.phy());
                    for (const Target& t : named) {
                        const bool known = std::any_of(targets.begin(), targets.end(),
                                                       [&](const Target& k) { return k.place == t.place; });
                        if (!known) targets.push_back(t);
                    }
                    identity = readIdentity(s.phy());
                    if (identity) checkAnswers(s.device(), *identity);
                    records = readRecords(s.phy(), targets);
                });
                return Snapshot{s.device().interface, s.device().phy, date,
                                snapshotText(s.device(), date, identity, records, s.model()), identityObject(identity),
                                recordList(records)};
            },
            "snapshot(self, /, *names)\n--\n\nA Snapshot: the PHY's identity and every register of the map, and each place "
            "named besides, read page-safe (its .text a dump of the native format, as phyreg snapshot prints it).  "
            "Where no PHY answers (Identity.answers) it raises AccessError before reading the map.")
        .def("save", &Session::save,
            "save(self, /)\n--\n\nWrites a dump-backed PHY's words back to its file, whole or not at all: every line "
            "as it was, comments and all, but the word of a register that changed.  Refused (AccessError, the file "
            "as it was) for a read-only file, one with other hard links, and one that changed since the Phy read it; "
            "Error for a PHY of no file (a device, a file object, standard input).")
        .def("close", &Session::close,
             "close(self, /)\n--\n\nLets the device go: a kernel interface's descriptor, a dump's words.  Every "
             "call that would reach the PHY then raises ValueError; its properties stay.  Once more does nothing.")
        .def("__enter__", [](py::object self) { return self; }, "__enter__(self, /)\n--\n\nThe Phy itself.")
        .def("__exit__", [](Session& s, const py::args&) { s.close(); },
             "__exit__(self, /, *args)\n--\n\nCloses the Phy (close()); an exception goes on.")
        .def("__repr__", [](Session& s) {
            return py::str("Phy({!r}, address={})").format(text(s.device().interface), s.device().phy);
        });
}

}  // namespace phyreg::python
