// SPDX-License-Identifier: MIT
#include "cli/DumpMessages.h"

#include <phyreg/Concat.h>
#include <phyreg/Number.h>

namespace phyreg::cli {

// Reports a dump's refused lines through Io::error, capping how many get a line of their own.
// Refusals counts each refused line but prints at most keptRefusals of them, so end() must come
// last to sum up the rest.
void Refusals::say(std::size_t line, std::string_view reason) {
    if (++refused_ <= keptRefusals) c_.io.error(concat(name_, ": line ", decimal(line), ": ", reason));
}

std::size_t Refusals::end() {
    if (refused_ > keptRefusals) {
        // One refusal above keptRefusals gives "1 more line refused".
        const std::size_t more = refused_ - keptRefusals;
        c_.io.error(concat(name_, ": ", decimal(more), more == 1 ? " more line" : " more lines", " refused"));
    }
    return refused_;
}

void sayRefusals(Context& c, const std::string& name, const std::vector<DumpLine>& kept, std::size_t refused) {
    Refusals said(c, name);
    for (const DumpLine& line : kept) said.say(line.number, line.refusal);
    // The subtraction is unsigned, so refused must be at least kept.size(); when they are equal it
    // adds nothing.
    said.count(refused - kept.size());  // past the kept ones
    said.end();
}

void sayRecognised(Context& c, std::string_view name, Format format, const DumpOptions& options, std::size_t line) {
    if (line == 0 || (!c.settings.trace && format == Format::native)) return;
    c.io.error(concat(name, ": ", formatName(format, options), ", recognised from line ", decimal(line),
                      "; --format chooses"));
}

}  // namespace phyreg::cli
