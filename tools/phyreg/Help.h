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
// The tool's one-line description, and what the man page says of it.
inline constexpr std::string_view description = "PHY register words as fields, through the library's generic layer";
inline constexpr std::string_view overview =
    "phyreg shows PHY register words as fields, changes a field by name, says where a register lives in the\n"
    "default register map, and decodes and compares register dumps.  It reaches every type of the library\n"
    "through the type framework's generic layer.";

}  // namespace phyreg
