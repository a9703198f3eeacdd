// SPDX-License-Identifier: MIT
#include "cli/Help.h"

#include "cli/CommandLine.h"
#include <phyreg/Concat.h>

#include <algorithm>

namespace phyreg::cli {

namespace {

// Builds the help texts from the tables that commands(), options() and notes() return, so a new
// row shows up with no change here. toolHelp lists each command, option and note; commandHelp
// shows one command's usage, details and own options. Both lay out options through optionLines,
// which measures the names first and then pads each line to the shared column.
void indented(std::string& out, std::string_view text) {
    for (std::size_t from = 0; from < text.size();) {
        // Without a further newline find gives npos, which min turns into the text's size, so the
        // last line needs no newline; a closing newline adds no blank line.
        const std::size_t end = std::min(text.find('\n', from), text.size());
        out.append("  ").append(text.substr(from, end - from)).append("\n");
        from = end + 1;
    }
}

// The help's lines fit a terminal of 80 columns.
constexpr std::size_t width = 80;

// "  NAME  SUMMARY" lines, the summaries aligned at `column`; a summary too
// long for its line goes on below at its column, broken between words.
void listed(std::string& out, std::string_view name, std::string_view summary, std::size_t column) {
    std::string line = concat("  ", name, " ");
    line.resize(std::max(line.size(), column), ' ');
    while (line.size() + summary.size() > width) {
        const std::size_t blank = summary.rfind(' ', width - std::min(width, line.size()));
        if (blank == std::string_view::npos || blank == 0) break;
        out.append(line).append(summary.substr(0, blank)).append("\n");
        summary.remove_prefix(blank + 1);
        line.assign(column, ' ');
    }
    out.append(line).append(summary).append("\n");
}

std::string commandName(const Command& c) {
    return c.synopsis.empty() ? std::string(c.name) : concat(c.name, " ", c.synopsis);
}

// An option as listed: one without a short name indented to the long names.
std::string listedName(const Option& o) {
    std::string name = optionName(o);
    if (o.shortName == 0) name.insert(0, "    ");
    return name;
}

// The column of the summaries: two blanks after the longest name.
template <class Names>
std::size_t summaryColumn(const Names& names) {
    std::size_t longest = 0;
    for (const auto& n : names) longest = std::max(longest, n.size());
    // Two blanks of margin, the longest name, two blanks: a longest name of 10 gives column 14,
    // the width to which listed pads.
    return 2 + longest + 2;
}

void optionLines(std::string& out, const std::vector<const Option*>& list) {
    std::vector<std::string> names;
    for (const Option& o : options()) names.push_back(listedName(o));  // one column for every list
    const std::size_t column = summaryColumn(names);
    for (const Option* o : list) listed(out, listedName(*o), o->summary, column);
}

}  // namespace

std::string usageLine(const Command& command) { return concat("phyreg [OPTION...] ", commandName(command)); }

std::vector<const Option*> optionsOf(const Command& command) {
    std::vector<const Option*> list;
    for (const Option& o : options()) {
        // An option with an empty commands list applies to all commands and is left out here;
        // toolHelp still shows it. The pointers refer to rows of options(), so that table must
        // stay unchanged while the list is in use.
        if (std::find(o.commands.begin(), o.commands.end(), command.name) != o.commands.end()) list.push_back(&o);
    }
    return list;
}

std::string toolHelp() {
    std::string help = concat("phyreg: ", description, "\n\n", overview, "\n\nusage: phyreg [OPTION...] COMMAND [ARGUMENT...]\n");
    help.append("       phyreg help [COMMAND]\n\ncommands:\n");
    std::vector<std::string> names;
    for (const Command& c : commands()) {
        if (!c.hidden) names.push_back(commandName(c));
    }
    const std::size_t column = summaryColumn(names);
    for (const Command& c : commands()) {
        if (!c.hidden) listed(help, commandName(c), c.summary, column);
    }
    help.append("\noptions:\n");
    std::vector<const Option*> all;
    for (const Option& o : options()) all.push_back(&o);
    optionLines(help, all);
    for (const Note& n : notes()) {
        help.append("\n").append(n.heading).append("\n");
        indented(help, n.text);
    }
    return help;
}

std::string commandHelp(const Command& command) {
    std::string help = concat("usage: ", usageLine(command), "\n\n", command.details, "\n");
    const std::vector<const Option*> own = optionsOf(command);
    if (!own.empty()) {
        help.append("\noptions:\n");
        optionLines(help, own);
    }
    return help;
}

}  // namespace phyreg::cli
