// SPDX-License-Identifier: MIT
// phyreg.dump: dumps read a line at a time through the engine's
// DumpReader (a Reader, an iterator of the C API: a record a line, in
// constant memory) and written in the native format; phyreg.diff over two
// whole dumps.  A file is a path (opened by the engine) or a file object
// read through its read(); a reader is a context manager that lets its
// file go.
#include "Binding.h"

#include <phyreg/Diff.h>
#include <phyreg/DumpDecoder.h>
#include <phyreg/Phy.h>
#include <phyreg/DumpBus.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Source.h>

#include <Qim/Exception.h>

#include <cstring>
#include <map>
#include <unordered_map>
#include <memory>
#include <optional>

namespace phyreg::python {

namespace {

// A refused line as handed out: its number, its text and why.
struct RefusedLine {
    std::size_t line;
    // Owned copies: the reader fills one DumpLine again and again, so a view of its text would not
    // outlast the next step.
    std::string text, error;
};

// A file object read through its read(): bytes as they come, a str as
// UTF-8.  Read with the interpreter lock held.
class StreamSource : public Source {
public:
    explicit StreamSource(py::handle file) : read_(file.attr("read")), name_(escaped(streamName(file))) {}

    // Gives bytes from pending_ and asks the file for more when they are used up. A text file
    // counts characters, so a chunk can exceed `size`: asked for 4, four letters "é" come as 8
    // bytes, 4 for this call and 4 for the next. An empty chunk gives 0, the end.
    std::size_t read(char* into, std::size_t size) override {
        if (at_ == pending_.size()) {
            // Emptied before the call into Python, so the buffer stays consistent if read() raises
            // or gives a wrong type.
            pending_.clear();
            at_ = 0;
            py::object chunk = read_(size);
            if (PyBytes_Check(chunk.ptr())) pending_ = std::string(py::bytes(chunk));
            else if (PyUnicode_Check(chunk.ptr())) pending_ = std::string(utf8(chunk, "a dump's text"));
            else throw py::type_error(std::string(name_) + ": read() gave neither bytes nor str");
        }
        const std::size_t n = std::min(size, pending_.size() - at_);
        pending_.copy(into, n, at_);
        at_ += n;
        return n;
    }
    const std::string& name() const noexcept override { return name_; }

private:
    py::object read_;
    std::string name_, pending_;
    // How much of pending_ has been given out; at most its size.
    std::size_t at_ = 0;
};

// A dump being read: from a path, which its refusals name (errno and all),
// or from a file object.
struct DumpFile {
    std::unique_ptr<Source> source;
    std::string path;                 // as the engine opened it
    py::object filename = py::none();  // as os.fspath gives it; None for a file object

    explicit DumpFile(py::handle file) {
        if (!isPath(file)) {
            if (!py::hasattr(file, "read")) {
                throw py::type_error(std::string("a dump is a path or a file object, not ") + Py_TYPE(file.ptr())->tp_name);
            }
            source = std::make_unique<StreamSource>(file);
            return;
        }
        filename = py::module_::import("os").attr("fspath")(file);
        path = pathOf(filename);
        try {
            source = environment().open(path);
        } catch (const Refused& e) {
            refused(e);
        }
    }

    // A refusal of opening or reading it, raised.
    [[noreturn]] void refused(const Refused& e) const {
        if (filename.is_none()) raise(errors().access, e.what());
        raiseFileRefused(e.what(), path, filename);
    }
};

// The dump being read and decoded (the engine's DumpDecoder: by the model
// given, or the one its identifier chooses); what was learnt of the dump
// is kept once it is closed.
struct Reading {
    Reading(DumpFile from, const DumpOptions& options, std::shared_ptr<const Model> model)
        : file(std::move(from)), decoder(std::make_unique<DumpDecoder>(*file.source, options, std::move(model))),
          name(file.source->name()) {}

    DumpFile file;
    std::unique_ptr<DumpDecoder> decoder;  // null once closed
    std::string name;
    std::optional<Format> format;
    std::size_t recognisedAt = 0;
    std::shared_ptr<const Model> model;  // once a line was read
    Record record;
    DumpLine line;
    std::string refusal;
    std::unordered_map<const Description*, const WordType*> types;  // of each register, once met

    const WordType* typeOfRecord() {
        if (!record.modelled()) return nullptr;
        const WordType*& known = types[record.description];
        if (known == nullptr) known = &wordTypeOf(*record.description);
        return known;
    }

    void close() {
        if (!decoder) return;
        format = decoder->reader().format();
        recognisedAt = decoder->reader().recognisedAt();
        decoder.reset();
        file.source.reset();  // a path's descriptor closed, a file object's read() let go
    }

    // The next line: a Record, a RefusedLine, or null at the end.
    PyObject* next() {
        if (!decoder || !decoder->next(line, record, refusal)) return nullptr;
        if (model == nullptr) model = modelObjectKept(decoder->shared());
        if (refusal.empty()) return newRecord(record, typeOfRecord(), line.number);
        return py::cast(RefusedLine{line.number, std::string(line.text), refusal}).release().ptr();
    }
};

// Python allocates this as a C struct and runs no C++ constructor or destructor on it. The pointer
// is therefore raw, set by dump.read() and deleted by readerDealloc().
struct ReaderObject {
    PyObject_HEAD
    Reading* reading;
};

// Set by addDumps(), which has to run before dump.read() allocates from it.
PyTypeObject* readerType = nullptr;

ReaderObject* asReader(PyObject* self) { return reinterpret_cast<ReaderObject*>(self); }

void close(ReaderObject& r) { r.reading->close(); }

PyObject* readerNext(PyObject* self) {
    ReaderObject& r = *asReader(self);
    return guarded([&]() -> PyObject* {
        PyObject* next = nullptr;
        try {
            next = r.reading->next();
        } catch (const PageNotApplicable&) {  // a page given, and the format recognised as native
            close(r);
            throw;
        } catch (const Refused& e) {  // the file could not be read on
            close(r);
            r.reading->file.refused(e);
        }
        if (next == nullptr) close(r);
        return next;
    });
}

// The Reading goes first, while the object that holds its pointer still exists. Without an earlier
// close(), this is where the file is let go.
void readerDealloc(PyObject* self) {
    delete asReader(self)->reading;
    freeObject(self);
}

PyObject* readerClose(PyObject* self, PyObject*) {
    close(*asReader(self));
    Py_RETURN_NONE;
}

PyObject* readerName(PyObject* self, void*) {
    return guarded([&] { return text(asReader(self)->reading->name).release().ptr(); });
}

PyObject* readerFormat(PyObject* self, void*) {
    const Reading& r = *asReader(self)->reading;
    const std::optional<Format> format = r.decoder ? r.decoder->reader().format() : r.format;
    if (!format) Py_RETURN_NONE;
    return guarded([&] { return text(formatKeyword(*format)).release().ptr(); });
}

PyObject* readerRecognisedAt(PyObject* self, void*) {
    const Reading& r = *asReader(self)->reading;
    const std::size_t at = r.decoder ? r.decoder->reader().recognisedAt() : r.recognisedAt;
    if (at == 0) Py_RETURN_NONE;
    return PyLong_FromSize_t(at);
}

PyObject* readerEnter(PyObject* self, PyObject*) { return Py_NewRef(self); }

PyObject* readerExit(PyObject* self, PyObject* const*, Py_ssize_t) {
    close(*asReader(self));
    Py_RETURN_NONE;
}

PyMethodDef readerMethods[] = {
    {"close", readerClose, METH_NOARGS,
     "close($self, /)\n--\n\nStops reading and lets the file go: closes a file it opened (a path), and lets a "
     "file object go unclosed.  A reader closed is at its end."},
    {"__enter__", readerEnter, METH_NOARGS, "__enter__($self, /)\n--\n\nThe reader itself."},
    {"__exit__", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(readerExit)), METH_FASTCALL,
     "__exit__($self, /, *args)\n--\n\nCloses the reader (close()); an exception goes on."},
    {nullptr, nullptr, 0, nullptr},
};

PyObject* readerModel(PyObject* self, void*) {
    const Reading& r = *asReader(self)->reading;
    if (r.model == nullptr) Py_RETURN_NONE;
    return guarded([&] { return modelObject(r.model).release().ptr(); });
}

PyGetSetDef readerProperties[] = {
    {"model", readerModel, nullptr,
     "The Model the lines are decoded by, once a line was read (before: None): the one given, or the one the "
     "dump's identifier chooses.",
     nullptr},
    {"name", readerName, nullptr, "The dump's name in messages: its path as given, a file object's name.", nullptr},
    {"format", readerFormat, nullptr, "'native' or 'mdio' once known (given, or recognised), else None.", nullptr},
    {"recognised_at", readerRecognisedAt, nullptr,
     "The line the format was recognised from; None when it was given (or is not known yet).", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot readerSlots[] = {
    {Py_tp_doc, const_cast<char*>("A dump being read, a line at a time: an iterator of Record (a register line, "
                                  "its .line the line's number) and RefusedLine (a line refused), in order; "
                                  "a context manager that closes it.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(readerDealloc)},
    {Py_tp_iter, reinterpret_cast<void*>(PyObject_SelfIter)},
    {Py_tp_iternext, reinterpret_cast<void*>(readerNext)},
    {Py_tp_methods, readerMethods},
    {Py_tp_getset, readerProperties},
    {0, nullptr},
};

// Instances come from dump.read(): one made by calling the type would have no Reading behind its
// pointer.
PyType_Spec readerSpec = {"phyreg.dump.Reader", sizeof(ReaderObject), 0,
                          Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, readerSlots};

// `item` as a tuple of `n`, or a TypeError saying what it should be.
py::tuple tupleOf(py::handle item, std::size_t n, const char* what) {
    // PyTuple_GET_SIZE does not check its argument, so the type test has to come first. A list is
    // refused, even of the right length.
    if (!PyTuple_Check(item.ptr()) || PyTuple_GET_SIZE(item.ptr()) != static_cast<Py_ssize_t>(n)) {
        throw py::type_error(what);
    }
    return py::reinterpret_borrow<py::tuple>(item);
}

// The words a dump is written from, by place: a mapping {(page, offset):
// word}, or records (anything with page, offset and word) or (page,
// offset, word) tuples.  A refused line of a dump read is refused.
std::map<Place, std::uint16_t> wordsOf(py::handle items) {
    std::map<Place, std::uint16_t> words;
    // Checks the place, then the word, then that the place is new. An equal word is refused too:
    // (0, 1, 5) given twice raises "0:1 is given again".
    auto addAt = [&](const Place& place, py::handle word) {
        refusedAs(errors().range, [&] { checkPlace(place); });
        const std::uint32_t w = wordArgument(word);
        const std::uint16_t checked = ZovIvidov::checkedRegisterWord(w);
        if (!words.emplace(place, checked).second) raise(errors().error, place.text() + " is given again");
    };
    auto add = [&](py::handle page, py::handle offset, py::handle word) {
        addAt(Place{wordArgument(page), wordArgument(offset)}, word);
    };
    // A mapping is told by its items(), so types other than dict work too.
    if (PyDict_Check(items.ptr()) || py::hasattr(items, "items")) {
        for (py::handle item : items.attr("items")()) {
            py::tuple pair = tupleOf(item, 2, "items() gives (place, word) pairs");
            py::tuple place = tupleOf(pair[0], 2, "a place is a (page, offset) tuple");
            add(place[0], place[1], pair[1]);
        }
        return words;
    }
    const py::type refused = py::type::of<RefusedLine>();
    for (py::handle item : items) {
        // Tested first: a RefusedLine has no word attribute and would otherwise be turned away as
        // no tuple, without its line number and reason.
        if (py::isinstance(item, refused)) {
            const RefusedLine& line = item.cast<const RefusedLine&>();
            raise(errors().error, "line " + decimal(line.line) + " was refused: " + line.error);
        }
        if (py::hasattr(item, "word")) {
            py::object page = item.attr("page"), offset = item.attr("offset"), word = item.attr("word");
            py::object device = py::getattr(item, "device", py::none());
            // A register whose read failed has None for its word. It stops the writing, where
            // skipping it would leave a gap in the dump unnoticed.
            if (word.is_none()) {
                py::object place = py::getattr(item, "place", py::str("{}:{}").format(page, offset));
                raise(errors().error, py::str("{} was not read: {}").format(place, item.attr("error")).cast<std::string>());
            }
            // Comes before the page test, as a Clause 45 register has a device in place of a page.
            if (!device.is_none()) {
                addAt(Place::mmd(wordArgument(device), wordArgument(offset)), word);
                continue;
            }
            if (page.is_none()) raise(errors().error, "a register of no place cannot be written to a dump");
            add(page, offset, word);
            continue;
        }
        py::tuple t = tupleOf(item, 3, "a dump's word is a record or a (page, offset, word) tuple");
        add(t[0], t[1], t[2]);
    }
    return words;
}

// The file `file` (a path) opened anew to be written, as open() opens it;
// a failure raised in the engine's words for a file (raiseFileError).
py::object created(py::handle file) {
    py::object filename = py::module_::import("os").attr("fspath")(file);
    try {
        return py::module_::import("builtins").attr("open")(filename, "w", py::arg("encoding") = "utf-8");
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_OSError)) throw;
        py::object error = e.value().attr("errno");
        if (error.is_none()) throw;
        const int number = error.cast<int>();
        raiseFileError(number, escaped(pathOf(filename)) + ": " + std::strerror(number), filename);
    }
}

void writeDump(py::handle items, py::handle file) {
    std::string out;
    if (const std::string* snapshot = snapshotTextOf(items)) {
        out = *snapshot;
    } else {
        for (const auto& [place, word] : wordsOf(items)) appendPlaceLine(out, place, word, &builtin());
    }
    if (isPath(file)) {
        py::object opened = created(file);
        py::object closing = opened.attr("__exit__");
        opened.attr("__enter__")();
        try {
            opened.attr("write")(text(out));
        } catch (...) {
            closing(py::none(), py::none(), py::none());
            throw;
        }
        closing(py::none(), py::none(), py::none());
        return;
    }
    const bool textual = py::isinstance(file, py::module_::import("io").attr("TextIOBase"));
    file.attr("write")(textual ? py::object(text(out)) : py::object(py::bytes(out)));
}

// Two dumps compared: a place whose word differs, or that one dump holds only.
struct Changed {
    Place place;
    py::object old, now;
    py::list changed;
};

LoadedDump loaded(py::handle file, const DumpOptions& options) {
    const DumpFile opened(file);
    LoadedDump dump;
    try {
        dump = LoadedDump::read(*opened.source, options);
    } catch (const Refused& e) {
        opened.refused(e);
    }
    requireWhole(dump);
    return dump;
}

}  // namespace

SystemEnvironment& environment() {
    // Built whole at first use (the language makes that thread-safe); it
    // holds no state, so threads with the interpreter lock released share it.
    static SystemEnvironment system;
    return system;
}

// A path (str, bytes or path-like), or a file object.
bool isPath(py::handle file) {
    // Asked before a read() is looked for, so an object that has both counts as a path.
    return PyUnicode_Check(file.ptr()) || PyBytes_Check(file.ptr()) || py::hasattr(file, "__fspath__");
}

std::unique_ptr<Source> openSource(py::handle file) { return std::move(DumpFile(file).source); }

std::string streamName(py::handle file) {
    py::object name = py::getattr(file, "name", py::none());
    return PyUnicode_Check(name.ptr()) ? std::string(utf8(name, "a name")) : "stream";
}

void raiseFileRefused(std::string_view message, std::string_view path, py::handle filename) {
    // The engine says why in strerror's words: the errno is the one whose
    // words they are.
    const std::string opening = escaped(path) + ": ";
    if (message.starts_with(opening)) {
        const std::string_view reason = message.substr(opening.size());
        for (py::handle known : py::module_::import("errno").attr("errorcode")) {
            const int error = known.cast<int>();
            if (reason == std::strerror(error)) raiseFileError(error, message, filename);
        }
    }
    raise(errors().access, message);
}

std::string pathOf(py::handle path) {
    // os.fspath() passes str and bytes through, asks path-like objects and raises TypeError for
    // the rest. Bytes are kept as they are, so a file name that is not UTF-8 can be given.
    py::object given = py::module_::import("os").attr("fspath")(path);
    return PyBytes_Check(given.ptr()) ? std::string(py::bytes(given)) : std::string(utf8(given, "a path"));
}

DumpOptions dumpOptions(py::handle format, py::handle page) {
    DumpOptions options;
    if (!format.is_none()) {
        const std::string_view name = utf8(format, "format");
        options.format = refusedAs(errors().unknownName, [&] { return formatNamed(name); });
    }
    // None leaves the option as DumpOptions starts it, while page=0 counts as a page given.
    if (!page.is_none()) options.page = wordArgument(page);
    return options;
}

py::object refusedLineObject(const DumpLine& line) {
    return py::cast(RefusedLine{line.number, std::string(line.text), line.refusal});
}

void addDumps(py::module_& m) {
    py::class_<RefusedLine>(m, "RefusedLine", "A line of a dump that was refused: its number, its text and why.")
        .def_readonly("line", &RefusedLine::line, "The line's number, from 1.")
        .def_readonly("text", &RefusedLine::text, "The line as read (empty where it was not kept).")
        .def_readonly("error", &RefusedLine::error, "Why it was refused: 'expected PAGE:OFFSET WORD: 0:17'.")
        .def("__eq__", [](const RefusedLine& a, py::handle b) -> py::object {
            if (!py::isinstance<RefusedLine>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            const RefusedLine& o = b.cast<const RefusedLine&>();
            return py::bool_(a.line == o.line && a.text == o.text && a.error == o.error);
        })
        .def("__hash__", [](const RefusedLine& r) { return py::hash(py::make_tuple(r.line, text(r.text), text(r.error))); })
        .def(py::pickle([](const RefusedLine& r) { return py::make_tuple(r.line, text(r.text), text(r.error)); },
                        [](const py::tuple& t) {
                            return RefusedLine{t[0].cast<std::size_t>(), t[1].cast<std::string>(), t[2].cast<std::string>()};
                        }))
        .def("__repr__", [](const RefusedLine& r) {
            return py::str("RefusedLine({}, error={!r})").format(r.line, text(r.error));
        });

    py::class_<Changed>(m, "Difference", "A place where two dumps differ.")
        .def_property_readonly("place", [](const Changed& d) { return d.place.text(); },
                               "The place as the tool writes it: '2:19', or '7.0x003c' for a Clause 45 register.")
        .def_property_readonly(
            "page", [](const Changed& d) { return d.place.device ? py::none() : py::object(py::int_(d.place.page)); },
            "The page, or None for a Clause 45 register.")
        .def_property_readonly("offset", [](const Changed& d) { return d.place.offset; },
                               "The register on the page, or the Clause 45 device's register.")
        .def_property_readonly(
            "device", [](const Changed& d) { return d.place.device ? py::object(py::int_(*d.place.device)) : py::none(); },
            "The Clause 45 device, or None on Clause 22.")
        .def_readonly("old", &Changed::old, "The first dump's Record there, or None: the place is in the second only.")
        .def_readonly("new", &Changed::now, "The second dump's Record there, or None: the place is in the first only.")
        .def_readonly("changed", &Changed::changed, "The names of the fields whose number differs, in row order.")
        .def("__eq__", [](const Changed& a, py::handle b) -> py::object {
            if (!py::isinstance<Changed>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            const Changed& o = b.cast<const Changed&>();
            return py::bool_(a.place == o.place && a.old.equal(o.old) && a.now.equal(o.now) && a.changed.equal(o.changed));
        })
        .def("__hash__", [](const Changed& d) { return py::hash(py::make_tuple(d.place.text(), d.old, d.now, py::tuple(d.changed))); })
        .def("__repr__", [](const Changed& d) {
            return py::str("Difference({}, changed={!r})").format(d.place.text(), d.changed);
        });

    m.def(
        "diff",
        [](py::handle a, py::handle b, py::handle format, py::handle page, py::handle model) {
            const DumpOptions options = dumpOptions(format, page);
            const std::shared_ptr<const Model> given = modelArgument(model);
            const LoadedDump before = loaded(a, options), after = loaded(b, options);
            const std::shared_ptr<const Model> ma = given ? given : modelObjectKept(modelFor(identityOf(before)));
            const std::shared_ptr<const Model> mb = given ? given : modelObjectKept(modelFor(identityOf(after)));
            py::list differences;
            for (const Difference& d : diff(before, after, *ma, *mb)) {
                Changed c{d.place, py::none(), py::none(), py::list()};
                if (d.old) c.old = recordObject(*d.old);
                if (d.now) c.now = recordObject(*d.now);
                for (const std::size_t i : d.changed) c.changed.append(text(d.old->fields[i].field->name));
                differences.append(py::cast(std::move(c)));
            }
            return differences;
        },
        py::arg("a"), py::arg("b"), py::kw_only(), py::arg("format") = py::none(), py::arg("page") = py::none(),
        py::arg("model") = py::none(),
        R"(diff(a, b, *, format=None, page=None, model=None)
--

Two dumps (paths or file objects) compared register by register, as `phyreg diff`,
each decoded by `model` (a Model, a name or a model file) or, without one,
by the model its identifier (registers 2 and 3) chooses.

A list of Difference in the order of places: each place whose word differs,
or that one dump holds only.  A dump with a refused line raises DumpError, a
file that cannot be read AccessError (MissingFileError, FilePermissionError:
see dump.read).)");

    py::module_ dump = m.def_submodule("dump", "Register dumps read and written, in the native and mdio formats.");
    py::module_::import("sys").attr("modules")["phyreg.dump"] = dump;
    PyObject* made = PyType_FromSpec(&readerSpec);
    if (made == nullptr) throw py::error_already_set();
    readerType = reinterpret_cast<PyTypeObject*>(made);
    dump.attr("Reader") = py::reinterpret_borrow<py::object>(made);

    dump.def(
        "read",
        [](py::handle file, py::handle format, py::handle page, py::handle model) {
            const DumpOptions options = dumpOptions(format, page);
            std::shared_ptr<const Model> given = modelArgument(model);
            auto reading = std::make_unique<Reading>(DumpFile(file), options, std::move(given));
            ReaderObject* r = PyObject_New(ReaderObject, readerType);
            if (r == nullptr) throw py::error_already_set();
            r->reading = reading.release();
            return py::reinterpret_steal<py::object>(reinterpret_cast<PyObject*>(r));
        },
        py::arg("file"), py::arg("format") = py::none(), py::arg("page") = py::none(), py::kw_only(),
        py::arg("model") = py::none(),
        R"(read(file, format=None, page=None, *, model=None)
--

A dump read a line at a time, as `phyreg dump` reads it: a Reader.

`file` is a path or a file object (text or binary).  `format` is 'native'
(PAGE:OFFSET WORD lines) or 'mdio' (REGISTER: WORD lines, on `page`, 0
unless given); without it the first line says which.  Iterating gives a
Record for each register line (decoded as its model places it, .line its
number) and a RefusedLine for each line refused, and reading goes on:
refused lines never raise.  The model is `model` (a Model, a name or a
model file) or, without one, the model that claims the dump's identifier
(its 0:2 and 0:3 lines, read ahead where a model claims one), builtin
where none does.  A word wider than 16 bits is refused, at any place, as
write() refuses it.

The reader is a context manager: `with dump.read(path) as r:` closes the
file it opened once the block is done (close()); a file object given is
read, never closed.  A file that cannot be read raises AccessError: one
that is not there MissingFileError (a FileNotFoundError too), one not
permitted FilePermissionError (a PermissionError too), each with errno,
strerror and filename.)");

    dump.def("write", &writeDump, py::arg("words"), py::arg("file"),
             R"(write(words, file)
--

Writes a dump in the native format, sorted by place, each line naming its map entry.

`words` is a mapping {(page, offset): word}, or an iterable of records (from
read() or Phy.read()) or (page, offset, word) tuples; a Phy's Snapshot is
written as its text, as `phyreg snapshot` prints it.  `file` is a path
(written anew; one that cannot be created raises AccessError, as read()
does) or a file object (text or binary).)");
}

}  // namespace phyreg::python
