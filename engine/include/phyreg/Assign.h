// SPDX-License-Identifier: MIT
// ATTR=VALUE assignments, as a person writes them: each written through the
// generic layer in turn, a refused one named in front of the reason.  A
// VALUE is read as libraryText (Generic.h) reads a TEXT.
#pragma once

#include <phyreg/Export.h>
#include <phyreg/Generic.h>

#include <ZovIvidov/Layout.h>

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

// Writes each assignment into `value`, of `type`, in turn; Refused naming
// the one refused ("speed=9: ...").  Returns the bits of the word the
// assigned attributes view, as the library's layout of a register gives them.
PHYREG_API std::uint32_t assignAll(const QimType& type, const Ptr<GenericIf>& value,
                                   const std::vector<Assignment>& writes);
// The word of a register of `type` after the assignments, from `word`;
// `bits` gets the bits they view.
PHYREG_API std::uint32_t assignToWord(const QimType& type, std::uint32_t word, const std::vector<Assignment>& writes,
                                      std::uint32_t* bits = nullptr);
// The number of the enumerator `name` names in an enumeration field, read
// as a VALUE is: bare, quoted or by its number; refused as the library
// refuses a name its enumeration lacks (Qim::RangeException "Speed").
PHYREG_API std::uint32_t enumeratorNumber(const ZovIvidov::FieldLayout& field, std::string_view name);

}  // namespace phyreg
