// SPDX-License-Identifier: MIT
// The Python module `phyreg`: what its parts share.  A binding over the
// engine (engine/include/phyreg) and its models' descriptions of registers
// (phyreg/Model.h): it converts, caches what it converted and maps failures
// to the module's error classes; the engine decides everything else.
//
// Register values and records, which a script makes by the million (a dump
// line each), are types of the C API (Values.cpp, Dumps.cpp): a value is a
// register and a word, its fields read from the description when asked;
// the rest is pybind11.  Everything runs with the interpreter lock held, but a
// PHY's bus I/O (Devices.cpp).
#pragma once

#include <pybind11/pybind11.h>

#include <phyreg/Dump.h>
#include <phyreg/Error.h>
#include <phyreg/Model.h>
#include <phyreg/Record.h>
#include <phyreg/Source.h>

#include <ZovIvidov/Access.h>
#include <ZovIvidov/Layout.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace phyreg::python {

namespace py = pybind11;

// Errors.cpp ---------------------------------------------------------------

// The module's error classes, made at import.
struct ErrorClasses {
    py::object error;        // Error: the base of every refusal
    py::object range;        // RangeError (ValueError): a number or word out of range
    py::object unknownName;  // UnknownNameError (KeyError): no type, field, enumerator or entry of that name
    py::object access;       // AccessError (OSError): a file, an interface or a bus access failed
    py::object missingFile;  // MissingFileError (AccessError, FileNotFoundError): no such file
    py::object denied;       // FilePermissionError (AccessError, PermissionError): a file not permitted
    py::object dump;         // DumpError (ValueError): a dump with refused lines where a whole one is needed
    py::object model;        // ModelError (ValueError): a model file that is not sound
};
const ErrorClasses& errors();
void addErrors(py::module_& m);

// Raises `cls` with `message` (raised on as py::error_already_set).
[[noreturn]] void raise(const py::object& cls, std::string_view message);
// Raises the AccessError of a file that failed with errno `error`: a
// MissingFileError for ENOENT, a FilePermissionError for EACCES and EPERM,
// else an AccessError; str() is `message`, and errno, strerror and
// filename are set as an OSError's.
[[noreturn]] void raiseFileError(int error, std::string_view message, py::handle filename);
// The Python error of the exception being handled: the library's range
// error a RangeError, its unknown attribute an UnknownNameError, any other
// of its exceptions an Error, each with the library's message; a refusal of
// the engine by the library's exception it holds nested, else an Error with
// its message.  Used by the pybind11 translator and by the C API's entries.
void setPythonError() noexcept;
// Runs `f`, a refusal of the engine raised as `cls` (a name refused: an
// UnknownNameError; a device or a file: an AccessError).
template <class F>
decltype(auto) refusedAs(const py::object& cls, F&& f) {
    try {
        return f();
    } catch (const Refused& e) {
        raise(cls, e.what());
    }
}

// A str for a message or name the engine made (its bytes as UTF-8, a byte
// that is not replaced).
py::str text(std::string_view s);
// The UTF-8 bytes of a str; raises TypeError for anything else.
std::string_view utf8(py::handle value, const char* what);
// A WORD argument: an int, or a str as the tool reads a WORD ("0x8c00",
// "0b1"); at most 32 bits, else a RangeError with the tool's message (of
// any size: one too long for the interpreter's decimal quoted in hex).
std::uint32_t wordArgument(py::handle value);
// A VALUE of an assignment as the engine reads one: an int (an enumeration
// member too) in decimal, a str as given; an int too long for the
// interpreter's decimal is refused as wordArgument refuses it.
std::string valueText(py::handle value);

// Runs `f`, the body of an entry of the C API: a C++ exception becomes the
// Python error, and the entry gives null.
template <class F>
PyObject* guarded(F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        setPythonError();
        return nullptr;
    }
}

// Registers.cpp ------------------------------------------------------------

// What the module keeps of a field: its description, its name as a str,
// and for an enumeration its IntEnum class with the member of each number.
struct FieldInfo {
    const Field* layout;
    py::object name;
    py::object enumeration;              // None for a flag or a number
    std::vector<py::object> members;     // by number; empty handle where no enumerator is

    // The field's number in `word`: its enumeration's member, or an int.
    PyObject* valueOf(std::uint32_t word) const;
};

// What the module keeps of a register (or a word type: Address, PortId)
// of a model, made once per description and kept for the process's life.
struct WordType {
    const Description* description;
    std::vector<FieldInfo> fields;  // in row order
    py::dict fieldIndex;            // field name -> its index
    py::dict computedIndex;         // computed value's name -> its index

    const std::string& shortName() const { return description->shortName; }
    // `word` as a value of the register, or raised as the engine refuses
    // it: a register's word wider than 16 bits, an Address above 21 bits.
    void check(std::uint32_t word) const;
};

const WordType& wordTypeOf(const Description& description);
// The register a person names in `model` (see phyreg::wordDescription),
// cached by the name given; raises UnknownNameError.
const WordType& wordTypeNamed(py::handle name, const Model& model);
// The Register object of a register: one for each, kept.
py::object registerObject(const WordType& type);
// The register a Register object is; raises TypeError for another object.
const WordType& wordTypeOfObject(py::handle object);
// How a script names a register again: the name decode() and Register()
// take for it in its model, and that model as model= takes it (None for
// builtin; else its name, or its file where the search does not find it
// by name).
std::pair<py::str, py::object> reachedBy(const WordType& type);
// The model that describes a register, named as reachedBy names it.
py::object modelReached(const Description& description);
// The MapEntry object of a register of a place; None for one of no place.
py::object entryObject(const Description* description);
py::object accessObject(ZovIvidov::Access access);
void addRegisters(py::module_& m);

// Values.cpp ---------------------------------------------------------------

// Frees an object of one of the module's C API types (their type is a heap
// type, which each object holds a reference to).
void freeObject(PyObject* self);

// A register value: a new reference.
PyObject* newValue(const WordType& type, std::uint32_t word);
// A register value of `word` with the fields of `kwargs` (a dict or null)
// set in order, as replace() sets them: a new reference.
PyObject* newValueWith(const WordType& type, std::uint32_t word, PyObject* kwargs);
// A record of the engine's as a Python Record; `line` its dump line, 0 for
// none.  The record's type, if any, is `type`.
PyObject* newRecord(const Record& record, const WordType* type, std::size_t line = 0);
py::object recordObject(const Record& record);
// The number a Python value stands for in a field: an int (an enumeration
// member, a bool), or a str: an enumerator's name, or a WORD for a field of
// numbers.  Raises RangeError with the field type's own message for a
// number it cannot hold, UnknownNameError for a name its enumeration lacks.
std::uint32_t fieldNumber(const FieldInfo& field, py::handle value);
void addValues(py::module_& m);

// Models.cpp ---------------------------------------------------------------

// A model= argument: None (null: the compiled family, or for a PHY or a
// dump the one its identifier chooses), a Model, a str as --model takes it
// (a NAME, or a FILE: a / or .yaml, .yml), or a list of them, layered.
// Raises UnknownNameError for a NAME of no model, ModelError for a file that
// is not sound, AccessError for one that cannot be read.
std::shared_ptr<const Model> modelArgument(py::handle model);
// The Model object of a model.
py::object modelObject(std::shared_ptr<const Model> model);
// A model kept for the process's life, as every model the module decodes by.
std::shared_ptr<const Model> modelObjectKept(std::shared_ptr<const Model> model);
void addModels(py::module_& m);

// Dumps.cpp, Devices.cpp ---------------------------------------------------

// The process's files and kernel, as the tool's.
SystemEnvironment& environment();
// A path argument (str, bytes, path-like) as the file system takes it.
std::string pathOf(py::handle path);
// Raises the engine's refusal `message` of the file `path` (as it was
// given the engine; `filename` as the caller gave it): its open or a read
// that failed ("PATH: REASON", PATH whole and escaped, REASON strerror's)
// by raiseFileError, any other as an AccessError.
[[noreturn]] void raiseFileRefused(std::string_view message, std::string_view path, py::handle filename);
// A path (str, bytes, path-like) rather than a file object.
bool isPath(py::handle file);
// A dump read from a path (opened by the engine) or through a file
// object's read(); TypeError for anything else.
std::unique_ptr<Source> openSource(py::handle file);
// A dump's file object by its name attribute, as given ("stream" without
// one); its source names it escaped in messages, as a path is.
std::string streamName(py::handle file);
// How a dump is read: format None, "native" or "mdio" (else an
// UnknownNameError), page None or a number.
DumpOptions dumpOptions(py::handle format, py::handle page);
// A refused line of a dump as a RefusedLine (its text as kept, if any).
py::object refusedLineObject(const DumpLine& line);
void addDumps(py::module_& m);
// The text of a Phy's Snapshot, as `phyreg snapshot` prints it; null for
// anything else.
const std::string* snapshotTextOf(py::handle item);
void addDevices(py::module_& m);

}  // namespace phyreg::python
