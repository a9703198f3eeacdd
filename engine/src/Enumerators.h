// SPDX-License-Identifier: MIT
// An enumerator as a person gives it, by name (bare or in apostrophes) or
// by number, and its refusal: the same for an enumeration of the library's
// (Generic.h) and for a field of a model (Assign.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace phyreg::enumerators {

// What `text` gives: a name (its apostrophes taken off) or a number.
struct Given {
    std::string_view name;
    bool number;
    std::uint32_t value;
};
Given given(std::string_view text);

// UnknownName naming the type and every enumerator with its number, and the
// nearest names for a name: "CopperStatus1::Speed has no enumerator 5:
// copperSpeed10m 0, copperSpeed100m 1, ...".
[[noreturn]] void refuse(std::string_view type, const Given& given,
                         std::vector<std::pair<std::uint32_t, std::string_view>> enumerators);

}  // namespace phyreg::enumerators
