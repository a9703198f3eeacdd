// SPDX-License-Identifier: MIT
// The help, made from the command, option and note tables.
#pragma once

#include "cli/Commands.h"

#include <string>

namespace phyreg::cli {

// "phyreg [OPTION...] decode TYPE WORD"
std::string usageLine(const Command& command);
std::string toolHelp();
std::string commandHelp(const Command& command);
// The options that apply to `command` alone.
std::vector<const Option*> optionsOf(const Command& command);
// The tool's help, or a command's (commands/help.cpp).
int runHelp(Context& context);
// The tool's one-line description, and what the help and the man page say
// of it, naming every command.
inline constexpr std::string_view description = "PHY register words as fields, from a dump or a live PHY";
inline constexpr std::string_view overview =
    "phyreg shows PHY register words as fields (decode, show, get), changes a field\n"
    "by name (set), lists what the library holds and where each register lives\n"
    "(types, map, layout), decodes and compares register dumps (dump, diff), and\n"
    "reads, changes, snapshots and watches the registers of a PHY on a Linux host,\n"
    "any place of any page or Clause 45 device, page-safe (read, write, snapshot,\n"
    "watch), and tells which PHY it is, which PHYs answer on its bus and how its link\n"
    "is (id, scan, status).  It decodes by a model of the PHY's registers: the IEEE\n"
    "802.3 registers of every PHY, the compiled family's over them, or a model file a\n"
    "person writes, chosen by the PHY's identifier or by --model (models lists them,\n"
    "export writes one as a file); help explains each.  Its engine, libphyreg, does\n"
    "the work; the command line renders what the engine returns.";

}  // namespace phyreg::cli
