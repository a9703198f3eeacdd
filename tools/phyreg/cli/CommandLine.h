// SPDX-License-Identifier: MIT
// The command line, read by the option and command tables: options
// (-j, --json, -jp, --format mdio, --format=mdio) anywhere before `--`,
// then the command and its arguments.  A word that starts with '-' and a
// letter is an option, several letters several options; "-" is a word
// (standard input).
#pragma once

#include "cli/Commands.h"

#include <phyreg/Assign.h>

#include <string>
#include <vector>

namespace phyreg::cli {

struct Invocation {
    const Command* command = nullptr;  // null for the tool's help or version
    Arguments arguments;
    Settings settings;
};

// UsageError when the line is wrong.
Invocation parseCommandLine(const std::vector<std::string>& words);

// The command `name`; UsageError for none.
const Command& commandNamed(std::string_view name);
// The command `name`, the option `--name` and the option `-letter`; null
// for none.
const Command* commandCalled(std::string_view name);
const Option* longOptionCalled(std::string_view name);
const Option* shortOptionCalled(char letter);
// The ATTR=VALUE arguments from `from` on; UsageError for one without '='.
std::vector<Assignment> assignmentArguments(const Arguments& arguments, std::size_t from);
// "--page N" or "-j, --json" as the help shows an option.
std::string optionName(const Option& option);

}  // namespace phyreg::cli
