// SPDX-License-Identifier: MIT
// ATTR=VALUE assignments, as a person writes them, each in turn, a refused
// one named in front of the reason: into a register's word by its
// description (Model.h), or into any value of the library through the
// generic layer.  A VALUE is read as libraryText (Generic.h) reads a TEXT:
// a number as a WORD, an enumerator by name (bare or quoted) or number.
#pragma once

#include <phyreg/Export.h>
#include <phyreg/Generic.h>
#include <phyreg/Model.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace phyreg {

struct Assignment {
    std::string_view text;  // as given: ATTR=VALUE
    std::size_t eq;

    // `text` as an assignment; none without '='.
    static std::optional<Assignment> parse(std::string_view text) noexcept {
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        return Assignment{text, eq};
    }
    std::string_view attribute() const { return text.substr(0, eq); }
    std::string_view value() const { return text.substr(eq + 1); }
};

// The word of the register `description` after the assignments, from
// `word`: `value` is the whole word, any other name a field; a computed
// value is read-only.  Refused naming the one refused ("speed=9: ...");
// `bits` gets the bits the assignments wrote.
PHYREG_API std::uint32_t assignToWord(const Description& description, std::uint32_t word,
                                      const std::vector<Assignment>& writes, std::uint32_t* bits = nullptr);
// The word a TEXT gives a register: a WORD, or for a compiled type any
// text of it its factory reads; refused as the register refuses the word.
PHYREG_API std::uint32_t wordOfText(const Description& description, std::string_view text);
// The number a VALUE gives a field: a WORD, or an enumerator by name (bare
// or quoted) or number; refused as the field's type refuses it (the
// library's range error, or "CopperStatus1::Speed has no enumerator 5: ...").
PHYREG_API std::uint32_t fieldNumber(const Field& field, std::string_view value);

// Writes each assignment into `value`, of `type`, in turn, through the
// generic layer; refused as above.
PHYREG_API void assignAll(const QimType& type, const Ptr<GenericIf>& value, const std::vector<Assignment>& writes);

}  // namespace phyreg
