// SPDX-License-Identifier: MIT
// The tool's commands and options: one row each, read by the argument
// parser, the help, the man page and the dispatcher, so none can drift
// from another.  A command is its row and its function, in a file of its
// own under commands/ named after it.
#pragma once

#include "cli/Io.h"
#include "render/Printer.h"

#include <phyreg/Dump.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg::cli {

using Arguments = std::vector<std::string>;
class ModelChoice;

// What the options set.
struct Settings {
    bool help = false, version = false, json = false, pretty = false;
    bool trace = false, cl45 = false, dryRun = false, save = false;  // the device commands'
    bool blocks = false, once = false;                               // read's --long and --once
    std::uint64_t interval = 1000, count = 0;                      // watch's: milliseconds, readings (0: no end; --count is 1 or more)
    DumpOptions dump;
    std::vector<std::string> models;  // --model's, in order: NAME or FILE
};

// What a command works with.
struct Context {
    const Arguments& arguments;
    const Settings& settings;
    Io& io;
    Printer& printer;
    ModelChoice& models;  // the models there are, and the one chosen (cli/Models.h)
};

struct Command {
    std::string_view name;
    std::string_view synopsis;  // the arguments
    std::string_view summary;
    std::string_view details;
    std::size_t minArguments;
    std::size_t maxArguments;
    int (*run)(Context& context);  // the exit status
    int failed = 1;                // the status of a refusal or failure (diff's: 2, trouble)
    bool hidden = false;           // for programs (the shell's completion): in no help, no man page
};

struct Option {
    char shortName;              // 0 for none
    std::string_view longName;   // without the dashes
    std::string_view argument;   // the name of its value; empty when it takes none
    std::string_view summary;
    std::vector<std::string_view> commands;  // the commands it applies to; empty: all
    void (*apply)(Settings& settings, std::string_view value);
    std::vector<std::string_view> choices = {};  // the values it takes, where it takes a few names
};

// A paragraph of the help after the options: what an argument means, or
// a section of its own (EXIT STATUS).
struct Note {
    std::string_view heading;
    std::string_view text;
    bool section = false;  // the man page's own section; else an entry of its ARGUMENTS
};

const std::vector<Command>& commands();
const std::vector<Option>& options();
const std::vector<Note>& notes();

}  // namespace phyreg::cli
