// The help, made from the command, option and note tables.
#pragma once

#include "Commands.h"

#include <string>

namespace phyreg {

// "phyreg [OPTION...] decode TYPE WORD"
std::string usageLine(const Command& command);
std::string toolHelp();
std::string commandHelp(const Command& command);
// The options that apply to `command` alone.
std::vector<const Option*> optionsOf(const Command& command);
// The tool's one-line description.
inline constexpr std::string_view description = "PHY register words as fields, through the library's generic layer";

}  // namespace phyreg
