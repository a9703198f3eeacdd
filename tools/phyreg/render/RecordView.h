// SPDX-License-Identifier: MIT
// The engine's record of a register (phyreg/Record.h) as the tool prints
// it: the same JSON object in every command, written by one function, and
// in text a few labelled lines (those the command names) above the
// attribute table that decode shows, both from the register's description.
#pragma once

#include "render/Document.h"

#include <phyreg/Record.h>

#include <memory>
#include <span>
#include <string>

namespace phyreg::cli {

// The labelled lines above a record's table.
enum class Label { line, entry, address, type, word };
// Those that decode, read and dump show, in that order.
inline constexpr Label decodeLabels[] = {Label::type, Label::word};
inline constexpr Label readLabels[] = {Label::entry, Label::address, Label::type, Label::word};
inline constexpr Label dumpLabels[] = {Label::line, Label::address, Label::entry, Label::type, Label::word};

// {"model", "entry", "address", "type", "word", "access", "text", "fields",
// "computed"}, and "error" for a register that could not be read (its word
// null).  A field is {"id", "name", "type", "bits", "access", "value",
// "text"}, a computed value {"id", "name", "type", "value", "text"}.
Json recordJson(const Record& record);

// "speed='copperSpeed1000m' link=1 temperature=35 valid=True": the fields
// whose bits are not zero, then the computed values; for a register that
// could not be read, its message.
std::string fieldsSummary(const Record& record);

// What a second read of a register found that the first did not, as
// "linkStatusLl 0 (latched; now 1)": each field that differs, but a counter
// (RC), whose first count is the one shown; "read again: MESSAGE" for a
// second read that failed.
std::string againSummary(const Record& first, const Record& now);

struct AttributeRow;
// A row's text in a record of its register, and its value as JSON carries
// it: the word, a field's enumerator's name or number, a computed value.
std::string rowText(const AttributeRow& row, const Record& record);
Json rowValue(const AttributeRow& row, const Record& record);
// A record's attribute table as a part of a document ("attributes"): in
// text the table decode shows; in JSON an attribute object a row.
std::unique_ptr<const Part> recordAttributes(Record record);

// A record as a part of a document: in text the labels asked for and the
// table; in JSON the record, or, with `line`, {"line", "register"}.
class RecordPart : public Part {
public:
    RecordPart(const Record& record, std::span<const Label> labels, std::size_t line = 0)
        : record_(record), labels_(labels), line_(line) {}

    std::string_view key() const override { return ""; }
    void text(std::string& out) const override;
    Json json() const override;
    bool appendCompactJson(std::string& out) const override;

private:
    const Record& record_;
    std::span<const Label> labels_;
    std::size_t line_;
};

}  // namespace phyreg::cli
