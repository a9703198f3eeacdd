// SPDX-License-Identifier: MIT
// Everything the tool knows about the library's types, reached the way the
// framework's generic tools reach them: the registry by full name, the type
// objects' text factories, attributeId, attributeOp and strRep.
//
// The kind of an attribute comes from its descriptor: an attribute of an
// enumeration is an enumerator; one with parameters is a method the tool
// never calls; the introspection flag of a method without parameters marks
// one called with an empty argument list; every other attribute is read.
#pragma once

#include <phyreg/Export.h>

#include <Qim/GenericIf.h>
#include <Qim/QimType.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg {

using Qim::GenericIf;
using Qim::Ptr;
using Qim::QimAttr;
using Qim::QimType;

// Registered types: the library's (every one outside the framework's own
// namespace) and the framework's, each in registration order.
PHYREG_API std::vector<QimType*> libraryTypes();
PHYREG_API std::vector<QimType*> frameworkTypes();

// A number-form type (register, Address, PortId) has a value attribute: the
// whole value, its text a plain number.
PHYREG_API bool isNumberForm(const QimType& type) noexcept;

// What a type's values are, for reading and writing them as a person does.
enum class Shape {
    enumeration,  // quoted enumerator names
    boolean,      // True, False
    number,       // the framework's integers
    string,       // the framework's quoted string
    numberForm,   // see isNumberForm
    composite,    // a value with attributes (an address, the map)
    opaque,       // anything else (a raw pointer)
};
PHYREG_API Shape shapeOf(const QimType& type);

// The text the type's factory is handed for `text`: for an enumeration, an
// enumerator bare or quoted, or a number for the enumerator of that number;
// for a boolean also true, false, 1 and 0; a number is read by the tool (see
// Number.h) and handed on in decimal; anything else goes unchanged.
PHYREG_API std::string libraryText(const QimType& type, std::string_view text);
PHYREG_API Ptr<GenericIf> fromText(const QimType& type, std::string_view text);
PHYREG_API Ptr<GenericIf> fromWord(const QimType& type, std::uint32_t word);

enum class Kind { attribute, method, methodWithParameters, enumerator };
PHYREG_API Kind kindOf(const QimAttr& attr) noexcept;

// The attribute served under `name`: its id from attributeId, its descriptor
// from the type's attribute queue (null for an id the queue does not list,
// such as an enumeration's `value`).
struct Named {
    Qim::AttributeId id;
    const QimAttr* attr;
};
PHYREG_API Named attributeNamed(const Ptr<GenericIf>& value, std::string_view name);
// As attributeNamed, but a name the type does not serve is Refused saying
// what the type lacks, `noun` its word for it, and the nearest names it
// has: "Control1000BaseT has no field speed1000Full; did you mean
// speed1000full?".
PHYREG_API Named servedAttribute(const Ptr<GenericIf>& value, std::string_view name, std::string_view noun);

// Reads the attribute, or calls the method with an empty argument list.
// Null for a method without result.
PHYREG_API Ptr<GenericIf> readAttribute(const Ptr<GenericIf>& value, const Named& attr);
// As above, `call` saying whether it is a method (Kind::method).
PHYREG_API Ptr<GenericIf> readAttribute(const Ptr<GenericIf>& value, const Named& attr, bool call);
PHYREG_API Ptr<GenericIf> readAttribute(const Ptr<GenericIf>& value, const QimAttr& attr);
// Writes `text`, read by the attribute type's factory, into `attr`, which
// has a descriptor and a type.
PHYREG_API void writeAttribute(const Ptr<GenericIf>& value, const Named& attr, std::string_view text);

// A value of `type` from a WORD, or from a TEXT (a number read as a WORD,
// anything else as libraryText reads it): refused as the type refuses it.
PHYREG_API Ptr<GenericIf> valueFromWord(const QimType& type, std::uint32_t word);
PHYREG_API Ptr<GenericIf> valueFromText(const QimType& type, std::string_view text);
// "register word 0x12345 is wider than 16 bits": the refusal of every word
// that cannot be a register's, as the library words it.
PHYREG_API std::string tooWide(std::uint32_t word);

// The library's text of a result; none for no result.
PHYREG_API std::optional<std::string> textOf(const Ptr<GenericIf>& result);
// The number of a number-form value, read through its value attribute.
PHYREG_API std::uint32_t wordOf(const Ptr<GenericIf>& value);

}  // namespace phyreg
