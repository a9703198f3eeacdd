// SPDX-License-Identifier: MIT
// phyreg(1), in roff, from the command, option and note tables that the
// help reads too.
#pragma once

#include <string>

namespace phyreg::cli {

std::string manPage();

}  // namespace phyreg::cli
