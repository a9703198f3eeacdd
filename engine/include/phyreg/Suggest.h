// SPDX-License-Identifier: MIT
// The names a person may have meant by one the tool does not know: those
// nearest to it, letter case aside, for the "did you mean" of a refusal.
#pragma once

#include <phyreg/Export.h>

#include <string>
#include <string_view>
#include <vector>

namespace phyreg {

// Of `known`, the names nearest to `name` by edits (a letter added, left
// out, changed or two swapped; a change of case alone counts least): those
// at the least distance, at most three; none when none is near enough to
// be a slip (at most one edit in four letters, and at least one).
PHYREG_API std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string_view>& known);
// The names of `known` that `name` is, letter case aside (a person's
// "bmsr" for BMSR), each once; a caller takes the one thing they all name,
// and refuses as before when they name several.
PHYREG_API std::vector<std::string_view> caselessMatches(std::string_view name,
                                                         const std::vector<std::string_view>& known);
// "; did you mean copperStatus1?", "; did you mean a or b?", or "" when
// nothing is near.
PHYREG_API std::string didYouMean(std::string_view name, const std::vector<std::string_view>& known);

}  // namespace phyreg
