// SPDX-License-Identifier: MIT
// The module's error classes and the mapping of the engine's and the
// library's failures onto them; the conversions of arguments that every
// part shares.
#include "Binding.h"

#include <phyreg/ModelFile.h>

#include <phyreg/DumpBus.h>
#include <phyreg/Generic.h>
#include <phyreg/Number.h>

#include <Qim/Exception.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

namespace phyreg::python {

namespace {

// Null until addErrors() has run. errors() and setLibraryError() dereference it without a check,
// so addErrors() has to come before anything that can refuse.
ErrorClasses* classes = nullptr;

// A class of the module's: its base classes, its documentation, and str()
// that gives the message (KeyError's would quote it).
py::object errorClass(py::module_& m, const char* name, py::tuple bases, const char* doc, py::dict namespace_ = {}) {
    namespace_["__doc__"] = doc;
    // Without this entry, type() would take the module's name from whichever Python frame happens
    // to be running the import.
    namespace_["__module__"] = m.attr("__name__");
    // Set in the class's own namespace, where Python looks before it walks the bases, so a second
    // base with its own __str__ cannot win.
    namespace_["__str__"] = py::module_::import("builtins").attr("BaseException").attr("__str__");
    // Calls type(name, bases, namespace), which is what a Python class statement comes down to;
    // C's own exception helper is not needed for several bases.
    py::object cls = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyType_Type))(name, bases, namespace_);
    m.attr(name) = cls;
    return cls;
}

// The library's exception a failure is, or holds nested; null for none.
// A nested exception lives as long as the one that holds it.
const Qim::Exception* libraryCause(const std::exception& e) {
    // The outermost library exception wins here, while unknownName() below searches from the
    // inside out.
    if (const auto* library = dynamic_cast<const Qim::Exception*>(&e)) return library;
    try {
        // Does nothing when e carries no nested exception; control then falls through to the null
        // return. A nested object that is no std::exception ends there too.
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        return libraryCause(inner);
    } catch (...) {
    }
    return nullptr;
}

// The engine's UnknownName that a refusal is or holds nested, innermost
// first (its message names what is unknown, without the assignment
// around it); null for none.
const UnknownName* unknownName(const std::exception& e) {
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        // The recursion comes before the test of e itself, which is what makes the innermost match
        // win.
        if (const UnknownName* found = unknownName(inner)) return found;
    } catch (...) {
    }
    return dynamic_cast<const UnknownName*>(&e);
}

// Only picks the class and sets Python's error indicator; it throws nothing itself, so the caller
// still has to return to Python with a failure. What is neither a range nor an unknown attribute
// failure becomes plain Error.
void setLibraryError(const Qim::Exception& e) {
    const py::object* cls = &classes->error;
    if (dynamic_cast<const Qim::RangeException*>(&e) != nullptr) cls = &classes->range;
    else if (dynamic_cast<const Qim::UnknownAttrException*>(&e) != nullptr) cls = &classes->unknownName;
    PyErr_SetObject(cls->ptr(), text(e.message().view()).ptr());
}

// A negative number where a word or a value is due, refused as the
// library's U32 refuses one (`phyreg set BMCR 0 value=-1`): of any size,
// without writing its digits.
[[noreturn]] void refuseNegative() {
    fromText(*QimType::typeNode("Qim::U32"), "-1");
    raise(classes->range, "U32::value < 0 or > 0xffffffff not allowed");  // the library took it: cannot be
}

// An int (an enumeration member too) as text for the engine to read, as
// str() writes it.  One of more digits than the interpreter writes in
// decimal (its limit for int -> str, never above its default 4300) is
// written in hexadecimal instead and refused here as a WORD that wide is
// ("number above 32 bits: 0x...", "not a number: -0x..."): no value of
// the engine's is that wide, and so the refusal takes time that grows only
// with the number's size and quotes it as every message does.
std::string intText(py::handle value) {
    const py::object n = py::int_(py::reinterpret_borrow<py::object>(value));
    int overflow = 0;
    if (PyLong_AsLongLongAndOverflow(n.ptr(), &overflow) == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow < 0) refuseNegative();
    if (overflow != 0) {
        constexpr unsigned long long defaultLimit = 4300;
        const py::handle integer(reinterpret_cast<PyObject*>(&PyLong_Type));  // int's own, not a subclass's
        const auto bits = integer.attr("bit_length")(n).cast<unsigned long long>();
        const auto limit = py::module_::import("sys").attr("get_int_max_str_digits")().cast<unsigned long long>();
        const unsigned long long digits = bits * 30103 / 100000 + 1;  // at least as many as it has: log10(2) < 0.30103
        if (digits > std::min(limit == 0 ? defaultLimit : limit, defaultLimit)) {
            PyObject* hex = PyNumber_ToBase(n.ptr(), 16);
            if (hex == nullptr) throw py::error_already_set();
            const std::string text = py::reinterpret_steal<py::str>(hex);
            return refusedAs(errors().range, [&] {
                parseWord(text);
                return text;
            });
        }
    }
    return py::str(n);
}

}  // namespace

const ErrorClasses& errors() { return *classes; }

void addErrors(py::module_& m) {
    classes = new ErrorClasses;  // kept for the process's life, as the classes are
    classes->error = errorClass(m, "Error", py::make_tuple(py::handle(PyExc_Exception)),
                                "A refusal of phyreg's engine or of the register library; str() is its message.");
    classes->range = errorClass(m, "RangeError", py::make_tuple(classes->error, py::handle(PyExc_ValueError)),
                                "A number or word out of range: a field's number it cannot hold, a register word "
                                "wider than 16 bits, a number above 32 bits or text that is no number.");
    classes->unknownName =
        errorClass(m, "UnknownNameError", py::make_tuple(classes->error, py::handle(PyExc_KeyError)),
                   "No type, register, field, enumerator or map entry of that name; str() is the message, unquoted.");
    classes->access = errorClass(m, "AccessError", py::make_tuple(classes->error, py::handle(PyExc_OSError)),
                                 "A file, a network interface or a bus access that failed.");
    classes->missingFile = errorClass(m, "MissingFileError",
                                      py::make_tuple(classes->access, py::handle(PyExc_FileNotFoundError)),
                                      "A file that is not there; errno, strerror and filename say which and why.");
    classes->denied = errorClass(m, "FilePermissionError",
                                 py::make_tuple(classes->access, py::handle(PyExc_PermissionError)),
                                 "A file that may not be opened; errno, strerror and filename say which and why.");
    classes->dump = errorClass(m, "DumpError", py::make_tuple(classes->error, py::handle(PyExc_ValueError)),
                               "A dump with refused lines where a whole dump is needed (a PHY, a diff); "
                               ".refusals holds each RefusedLine.",
                               py::dict(py::arg("refusals") = py::tuple()));
    classes->model = errorClass(m, "ModelError", py::make_tuple(classes->error, py::handle(PyExc_ValueError)),
                                "A model file that is not sound, refused whole; .faults holds each fault as "
                                "'FILE:LINE:COLUMN: what' (the first 20), .count how many there are.",
                                py::dict(py::arg("faults") = py::tuple(), py::arg("count") = 0));
    // Any other exception goes on to pybind11's own translators.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            std::rethrow_exception(p);
        } catch (const Refused&) {
            setPythonError();
        } catch (const Qim::Exception&) {
            setPythonError();
        }
    });
}

void raise(const py::object& cls, std::string_view message) {
    PyErr_SetObject(cls.ptr(), text(message).ptr());
    throw py::error_already_set();
}

void raiseFileError(int error, std::string_view message, py::handle filename) {
    const py::object& cls = error == ENOENT                    ? classes->missingFile
                            : error == EACCES || error == EPERM ? classes->denied
                                                                : classes->access;
    py::object raised = cls(text(message));
    raised.attr("errno") = error;
    raised.attr("strerror") = text(std::strerror(error));
    raised.attr("filename") = filename;
    PyErr_SetObject(cls.ptr(), raised.ptr());
    throw py::error_already_set();
}

void setPythonError() noexcept {
    try {
        throw;
    } catch (const py::error_already_set& e) {
        py::error_already_set copy = e;
        copy.restore();
    } catch (const py::builtin_exception& e) {
        e.set_error();
    } catch (const DumpRefused& e) {
        try {
            py::object error = classes->dump(text(e.what()));
            py::list lines;
            for (const DumpLine& line : e.refusals) lines.append(refusedLineObject(line));
            error.attr("refusals") = lines;
            PyErr_SetObject(classes->dump.ptr(), error.ptr());
        } catch (py::error_already_set& failed) {
            failed.restore();
        }
    } catch (const ModelRefused& e) {
        try {
            py::object error = classes->model(text(e.what()));
            py::list faults;
            for (const std::string& fault : e.faults) faults.append(text(fault));
            error.attr("faults") = faults;
            error.attr("count") = e.count;
            PyErr_SetObject(classes->model.ptr(), error.ptr());
        } catch (py::error_already_set& failed) {
            failed.restore();
        }
    } catch (const Refused& e) {
        if (const UnknownName* unknown = unknownName(e)) PyErr_SetObject(classes->unknownName.ptr(), text(unknown->what()).ptr());
        else if (const Qim::Exception* cause = libraryCause(e)) setLibraryError(*cause);
        else PyErr_SetObject(classes->error.ptr(), text(e.what()).ptr());
    } catch (const Qim::Exception& e) {
        setLibraryError(e);
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "unknown C++ exception");
    }
}

py::str text(std::string_view s) {
    // With "replace", bytes that are not UTF-8 become U+FFFD, so a message or name with stray
    // bytes still reaches Python instead of raising a decoding error.
    PyObject* str = PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "replace");
    if (str == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(str);
}

// The view points into a buffer the str object owns, so it is valid only while value is alive. A
// str that has no UTF-8 form, such as one with a lone surrogate, raises Python's own error.
std::string_view utf8(py::handle value, const char* what) {
    if (!PyUnicode_Check(value.ptr())) {
        throw py::type_error(std::string(what) + " must be a str, not " + Py_TYPE(value.ptr())->tp_name);
    }
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
    if (data == nullptr) throw py::error_already_set();
    return {data, static_cast<std::size_t>(size)};
}

std::uint32_t wordArgument(py::handle value) {
    PyObject* given = value.ptr();
    if (PyLong_Check(given)) {
        int overflow = 0;
        const long long n = PyLong_AsLongLongAndOverflow(given, &overflow);
        if (n == -1 && PyErr_Occurred()) throw py::error_already_set();
        if (overflow == 0 && n >= 0 && n <= 0xffffffffLL) return static_cast<std::uint32_t>(n);
        if (overflow < 0 || (overflow == 0 && n < 0)) refuseNegative();
        // Refused as the tool refuses the number written out.
        const std::string digits = intText(value);
        return refusedAs(errors().range, [&] { return parseWord(digits); });
    }
    // A float is read as the tool reads its text: "junk at column 1 in number 1.0".
    if (PyFloat_Check(given)) {
        const std::string written = py::repr(value);
        return refusedAs(errors().range, [&] { return parseWord(written); });
    }
    // As int() takes a word: anything with __index__ (a RegisterValue, an
    // IntEnum member), a str with white space around it.
    if (!PyUnicode_Check(given) && PyIndex_Check(given)) {
        PyObject* index = PyNumber_Index(given);
        if (index == nullptr) throw py::error_already_set();
        return wordArgument(py::reinterpret_steal<py::object>(index));
    }
    if (!PyUnicode_Check(given)) {
        throw py::type_error(std::string("a word must be an int or a str, not ") + Py_TYPE(given)->tp_name);
    }
    const py::str stripped = value.attr("strip")();
    const std::string_view word = utf8(stripped, "a word");
    return refusedAs(errors().range, [&] { return parseWord(word); });
}

std::string valueText(py::handle value) {
    if (PyLong_Check(value.ptr())) return intText(value);
    if (PyUnicode_Check(value.ptr())) return std::string(utf8(value, "a value"));
    throw py::type_error(std::string("a value must be an int or a str, not ") + Py_TYPE(value.ptr())->tp_name);
}

}  // namespace phyreg::python
