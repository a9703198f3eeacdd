// SPDX-License-Identifier: MIT
// phyreg(1), in roff, from the command, option and note tables that the
// help reads too.
#pragma once

#include <string>
#include <string_view>

namespace phyreg::cli {

// `date` is the version's, YYYY-MM-DD, as CHANGELOG.md gives it: the page
// is the same whenever it is made.
std::string manPage(std::string_view date);

}  // namespace phyreg::cli
