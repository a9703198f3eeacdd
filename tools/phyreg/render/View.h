// SPDX-License-Identifier: MIT
// What a table of attributes shows, made once: one row per attribute with
// its id, name, kind, type, bits and access kind, and the table columns and
// JSON members those make.  A register's rows come from its description
// (phyreg/Model.h): its word, its fields and its computed values, which a
// record of it holds.  Any other value of the library is seen through the
// generic layer: its attributes read (or methods called) one by one.
#pragma once

#include "render/Document.h"
#include <phyreg/Generic.h>
#include <phyreg/Model.h>
#include <phyreg/Number.h>

#include <Qim/String8.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace phyreg::cli {

struct AttributeRow {
    int id;
    std::string name;
    std::string kindName;  // word, field, attribute, method or enumerator
    std::string type;      // its type as a person names it: "U1", "CopperStatus1::Speed"
    std::uint32_t mask;    // the bits it views; 0 for none
    std::optional<Access> access;  // a field's or a register word's
    // Where a record keeps this row's value: its word, one of its fields or
    // one of its computed values (phyreg/Record.h); none for a value read
    // through the generic layer.
    enum class Source { word, field, computed, none } source;
    std::size_t index;  // of the field or computed value
    // Reading it through the generic layer (a view of a type, not of a
    // description).
    Named named;
    Kind kind;
    bool call;          // a method, called rather than read
    std::string prefix;  // the table columns before the text
    Json head;           // {"id", "name", "kind", "type", "bits", "access"}
    // A field's whole line by number (prefix, text, newline) and its object
    // in a record's compact JSON, each made the first time the number is
    // shown: a dump shows the same few over and over.  Filled on the thread
    // whose view it is (View::of keeps views per thread).
    mutable std::vector<std::string> lines;
    mutable std::vector<std::string> objects;
};

struct View {
    const QimType* type = nullptr;               // a view through the generic layer
    const Description* description = nullptr;    // or of a register's description
    std::string heading;  // the table's heading line
    std::vector<AttributeRow> rows;
    // Room for a record's table, each row's text taken as 32 bytes at most
    // (a longer one costs the room made again, no more).
    std::size_t most = 0;
    // What a record of the register at its place prints the same every time,
    // made the first time: its JSON members up to the word and those of the
    // word's access kind, and the lines of a run of labels (entry, address,
    // type) at a width (render/RecordView.h); filled, as the rows' lines
    // are, on the thread whose view it is.
    struct Lines {
        std::size_t width;
        std::vector<int> run;
        std::string text;
    };
    mutable std::string headJson, accessJson;
    mutable std::vector<Lines> labelLines;

    // Made the first time a thread asks, and kept for that thread.
    static const View& of(const QimType& type);
    static const View& of(const Description& description);
    // The row named `name`, or null.
    const AttributeRow* row(std::string_view name) const noexcept;
};

// One attribute of one value read through the generic layer: the result
// (null for none) and its text.
struct Reading {
    Ptr<GenericIf> result;
    Qim::String8 text;

    std::string_view shown() const { return result ? text.view() : "-"; }
};

// Every row of a view of a type read from `value`: attributes read, methods
// called, enumerators made.
std::vector<Reading> readAll(const View& view, const Ptr<GenericIf>& value);
// {"value", "text"} of a reading.
Json valueAndText(const Reading& reading);
// Its text shown, and {"value", "text"} in JSON.
Cell readingCell(const Reading& reading);
// The attribute object {"id", "name", "kind", "type", "bits", "access", "value", "text"}.
Json attributeJson(const Json& head, const Json& value, const Json& text);
// One row of a table: its columns and its text and a newline; without
// text, its columns without the blanks after them.
void putRow(Chars& line, const AttributeRow& row, std::string_view text);
// The type, the text and the attribute table of a value read through the
// generic layer.
Document describe(const Ptr<GenericIf>& value);
// {"type", "type", a type's full name}.
Scalar typeScalar(std::string_view fullName);

}  // namespace phyreg::cli
