// SPDX-License-Identifier: MIT
// A decoded register: the record that every consumer of the engine gets for
// a register word, whether decoded alone, read off a dump line or a PHY.
// Its entry and place in the default map, its type, the word, and per
// field the field's layout (name, bits, mask, access kind, as the library
// publishes it), its number and the library's text of it; the register's
// computed values (a temperature) beside them.
//
// Each field value's text is the library's own, made once per field and
// number and kept: decoding a word costs a shift and a mask a field.
#pragma once

#include <phyreg/Dump.h>
#include <phyreg/Export.h>
#include <phyreg/Generic.h>
#include <phyreg/Map.h>

#include <ZovIvidov/Layout.h>

#include <Qim/String8.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace phyreg {

// A value as a program takes it: none, an integer, a boolean, or a text
// (an enumerator's name, a string's contents).
using Typed = std::variant<std::monostate, long long, bool, std::string>;

struct PHYREG_API FieldValue {
    const ZovIvidov::FieldLayout* layout;
    std::uint32_t number;
    const std::string* kept;  // the library's text of the number, kept for the process's life

    std::string_view text() const noexcept { return *kept; }

    // The enumerator's name, for a field of an enumeration; empty otherwise
    // (and for a number that names none).
    std::string_view enumerator() const noexcept;
};

// A computed attribute of the register, called.
struct ComputedValue {
    const ZovIvidov::MethodLayout* layout;
    Typed value;
    std::string text;  // the library's text of the result
};

struct PHYREG_API Record {
    const Entry* entry = nullptr;                        // the map entry, or null
    std::optional<Place> place;                          // where it was read; none for a word alone
    const QimType* type = nullptr;                       // its type; null where the map models none
    const ZovIvidov::RegisterLayout* layout = nullptr;   // its type's layout, when it has one
    std::uint32_t word = 0;
    Qim::String8 text;                                   // the library's text of the word
    std::vector<FieldValue> fields;                      // in row order
    std::vector<ComputedValue> computed;                 // in row order
    std::string error;                                   // why it could not be read; empty when it was

    bool failed() const noexcept { return !error.empty(); }
    // The field named `name`, or null.
    const FieldValue* field(std::string_view name) const noexcept;
};

// Decodes words into records, keeping what it learns of each type; one for
// each thread that decodes.
class PHYREG_API Decoder {
public:
    Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder();

    // The word at `place` as the register the default map places there (a
    // place of no register: entry and type as the map has them, no fields);
    // Refused for a word wider than the register.  `into` keeps its room.
    void decode(Record& into, const Place& place, std::uint32_t word);
    // A word of a number-form type, with the entry where the map places it;
    // Refused for a word wider than a register, and as the type refuses it
    // (an Address above 0x1fffff).
    void decode(Record& into, const QimType& type, std::uint32_t word);
    Record decode(const Place& place, std::uint32_t word);
    Record decode(const QimType& type, std::uint32_t word);

private:
    struct Known;
    void fill(Record& into, const Entry* entry, const QimType* type, std::uint32_t word);
    std::unique_ptr<Known> known_;
};

struct Target;
// A record of a place that could not be read: its place, entry, type and why.
PHYREG_API Record failedRecord(const Target& target, std::string error);

}  // namespace phyreg
