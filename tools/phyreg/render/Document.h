// SPDX-License-Identifier: MIT
// What a command prints, built once and rendered by either printer: as
// tables for a person, or as one JSON object.
//
// A document is a sequence of entries: a scalar (one named value), a table
// (rows of named columns), a diagram (the bits of a word and the fields that
// span them) or a part that renders itself (an attribute table, see
// View.h).  Every value is a Cell: what the table shows and what JSON
// carries, the JSON made only when JSON is printed.
#pragma once

#include <phyreg/Dump.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace phyreg::cli {

using Json = nlohmann::ordered_json;

struct AsText {};  // JSON carries the cell's text

struct Cell {
    std::string text;
    std::variant<std::nullptr_t, AsText, std::uint64_t, Place, Json> json;
};

Cell textCell(std::string text);
// Text from outside (a file's name, sysfs, a model file) shown escaped,
// and in JSON as it is.
Cell outsideCell(const std::string& text);
// JSON null, shown as `shown`.
Cell noneCell(std::string shown = "-");
// The library's text of a result; none for no result.
Cell resultCell(const std::optional<std::string>& text);
Cell numberCell(std::uint64_t n);
// A number shown in hexadecimal.
Cell hexCell(std::uint64_t n);
// A word shown in hexadecimal (at least four digits) and decimal.
Cell wordCell(std::uint32_t word);
// "PAGE:OFFSET"; JSON {"page", "offset"}.
Cell placeCell(std::uint32_t page, std::uint32_t offset);
// The same for any place: "7.0x003c" and {"device", "register"} for a
// Clause 45 device's register.
Cell placeCell(const Place& place);
// The bits of a mask: "15..14", "11"; JSON {"hi", "lo", "mask"}; none for
// an empty mask.
Cell bitsCell(std::uint32_t mask);
// An IEEE 802.3 name, or nothing (JSON null).
Cell ieeeCell(std::string_view name);
Json jsonOf(const Cell& cell);

// A run of set bits of a mask, from bit hi down to bit lo.
struct Run {
    unsigned hi, lo;
};
// The runs of a mask, highest first.
std::vector<Run> runsOf(std::uint32_t mask);

// A labelled line; an empty label shows the text alone.
struct Scalar {
    std::string_view key;
    std::string_view label;
    Cell cell;
};

struct Column {
    std::string_view key;
    std::string_view heading;  // no heading row when every heading is empty
};

struct Table {
    std::string_view key;
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;
};

struct Diagram {
    struct Field {
        std::string name;
        std::uint32_t mask;
        std::string access;  // its access kind: RW, RO, LH, LL, RC or SC
        std::string description;  // what it is, in a line; empty where none is known
    };
    std::string_view key;
    unsigned width;  // bits drawn, a multiple of 4
    std::vector<Field> fields;
};

// An entry that renders itself.
class Part {
public:
    virtual ~Part() = default;
    // Its member of the document's JSON; empty: its JSON object's members
    // are the document's own.
    virtual std::string_view key() const = 0;
    // Appends its lines; nothing when it has none.
    virtual void text(std::string& out) const = 0;
    virtual Json json() const = 0;
    // Appends json() as compact JSON, as it would be written, when the part
    // can do so faster itself; false, with nothing appended, otherwise.
    virtual bool appendCompactJson(std::string&) const { return false; }
};

struct Document {
    using Entry = std::variant<Scalar, Table, Diagram, std::unique_ptr<const Part>>;
    std::vector<Entry> entries;

    template <class E>
    Document& add(E&& entry) {
        entries.emplace_back(std::forward<E>(entry));
        return *this;
    }
};

// Appends the document's tables to `out`.
void renderText(const Document& document, std::string& out);
Json toJson(const Document& document);
// The text of a JSON value as the tool writes it: compact or indented, text
// that is not UTF-8 (a string the library holds) as U+FFFD rather than an
// exception.
std::string jsonText(const Json& json, bool pretty = false);

// Table rows with every column but the last padded to its width, two spaces
// apart; the last column is appended by the caller.  `rows` holds the cells
// of those leading columns.
std::vector<std::string> alignedPrefixes(const std::vector<std::vector<std::string_view>>& rows);
// Removes trailing blanks.
void trimRight(std::string& line);

}  // namespace phyreg::cli
