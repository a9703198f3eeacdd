// The result of a command, built once and rendered by either printer: as
// tables for a person, or as one JSON document.
//
// A document is a sequence of entries: a scalar (one named value), a table
// (rows of named columns), a group (a list of documents, such as the
// decoded lines of a dump) or a diagram (the bits of a word and the fields
// that span them).  Every value is a Cell: what JSON carries and what the
// table shows.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace phyreg {

using Json = nlohmann::ordered_json;

struct Cell {
    Json json;
    std::string text;
};

Cell textCell(std::string text);
// JSON null, shown as `shown`.
Cell noneCell(std::string shown = "-");
// The library's text of a result; none for no result.
Cell resultCell(const std::optional<std::string>& text);
Cell numberCell(std::uint64_t n);
// A number shown in hexadecimal.
Cell hexCell(std::uint64_t n);
// A word shown in hexadecimal (at least four digits) and decimal.
Cell wordCell(std::uint32_t word);
// The bits of a mask: "15..14", "11"; JSON {"hi", "lo", "mask"}; none for
// an empty mask.
Cell bitsCell(std::uint32_t mask);

struct Document;

// A labelled line; an empty label shows the text alone.
struct Scalar {
    std::string key;
    std::string label;
    Cell cell;
};

struct Column {
    std::string key;
    std::string heading;  // no heading row when every heading is empty
};

struct Table {
    std::string key;
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;
};

struct Group {
    std::string key;
    std::vector<Document> documents;
};

struct Diagram {
    struct Field {
        std::string name;
        std::uint32_t mask;
    };
    std::string key;
    unsigned width;  // bits drawn, a multiple of 4
    std::vector<Field> fields;
};

struct Document {
    using Entry = std::variant<Scalar, Table, Group, Diagram>;
    std::vector<Entry> entries;

    Document& add(Entry entry) {
        entries.push_back(std::move(entry));
        return *this;
    }
};

std::string renderTable(const Document& document);
std::string renderJson(const Document& document);

}  // namespace phyreg
