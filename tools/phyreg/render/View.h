// SPDX-License-Identifier: MIT
// A type seen through the generic layer, once: one row per attribute
// (methods with parameters left out) with its id, name, kind, type, and the
// bits and access kind that the library's layout gives a register's word
// and fields, and the table columns and JSON members those make.  Reading
// a value then costs one generic read (or call) and one strRep per
// attribute.
#pragma once

#include "render/Document.h"
#include <phyreg/Generic.h>
#include <phyreg/Number.h>

#include <ZovIvidov/Layout.h>

#include <Qim/String8.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace phyreg::cli {

struct AttributeRow {
    Named named;
    Kind kind;
    bool call;             // a method, called rather than read
    std::string kindName;  // word, field, attribute, method or enumerator
    std::uint32_t mask;    // the bits it views; 0 for none
    const ZovIvidov::FieldLayout* field;   // a register's field, or null
    std::optional<ZovIvidov::Access> access;  // a field's or a register word's
    // Where a record of the type keeps this row's value: its word, one of
    // its fields or one of its computed values (phyreg/Record.h).
    enum class Source { word, field, computed, none } source;
    std::size_t index;  // of the field or computed value
    std::string prefix;    // the table columns before the text
    Json head;             // {"id", "name", "kind", "type", "bits", "access"}
    // A field's whole line by number (prefix, text, newline), made the first
    // time the number is shown: a dump shows the same few over and over.
    mutable std::vector<std::string> lines;
    // And its object in a record's compact JSON (render/RecordView.h); a
    // computed value's object up to its value.
    mutable std::vector<std::string> objects;
    mutable std::string objectHead;
};

struct View {
    const QimType* type;
    const ZovIvidov::RegisterLayout* layout;  // a register's (or Address's), or null
    std::string heading;  // the table's heading line
    std::vector<AttributeRow> rows;
    // Room for a record's table, each row's text taken as 32 bytes at most
    // (a longer one costs the room made again, no more).
    std::size_t most = 0;

    static const View& of(const QimType& type);
};

// One attribute of one value: the result (null for none) and its text.
struct Reading {
    Ptr<GenericIf> result;
    Qim::String8 text;

    std::string_view shown() const { return result ? text.view() : "-"; }
};

// Every row of the view read from `value`: attributes read, methods
// called, enumerators made.
std::vector<Reading> readAll(const View& view, const Ptr<GenericIf>& value);
// The same into `readings`, whose room is kept.
void readAll(const View& view, const Ptr<GenericIf>& value, std::vector<Reading>& readings);

// The word of a number-form value, from its readings.
std::uint32_t wordIn(const View& view, const std::vector<Reading>& readings);
// {"value", "text"} of a reading.
Json valueAndText(const Reading& reading);
// Its text shown, and {"value", "text"} in JSON.
Cell readingCell(const Reading& reading);
// The attribute object {"id", "name", "kind", "type", "bits", "access", "value", "text"}.
Json attributeJson(const Json& head, const Reading& reading);
// The attribute table of a value, as a part of a document, or appended as
// lines (nothing for a view without rows) or made a JSON array.
std::unique_ptr<const Part> attributeTable(const View& view, std::vector<Reading> readings);
// One row of a table: its columns and its text and a newline; without
// text, its columns without the blanks after them.
void putRow(Chars& line, const AttributeRow& row, std::string_view text);
void appendAttributeLines(std::string& out, const View& view, const std::vector<Reading>& readings);
Json attributesJson(const View& view, const std::vector<Reading>& readings);

// The type, the word (number-form types) or the text, and the attribute
// table, added to `document`.
void addDescription(Document& document, const Ptr<GenericIf>& value);
Document describe(const Ptr<GenericIf>& value);
// {"type", "type", the type's full name}.
Scalar typeScalar(const QimType& type);

}  // namespace phyreg::cli
