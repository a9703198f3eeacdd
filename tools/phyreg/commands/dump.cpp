// SPDX-License-Identifier: MIT
// dump: each line of a register dump decoded as the register its model
// places there (phyreg/DumpDecoder.h), and printed as soon as it is read.
#include "cli/Commands.h"
#include "cli/DumpMessages.h"
#include "cli/Models.h"
#include "render/RecordView.h"

#include <phyreg/DumpDecoder.h>

namespace phyreg::cli {

int runDump(Context& c) {
    const auto source = c.io.open(c.arguments.empty() ? "-" : c.arguments[0]);
    // --model's, or by the dump's identifier; the search's refusals said first.
    std::shared_ptr<const Model> given = c.models.byOption() ? c.models.givenModel() : nullptr;
    if (given == nullptr) c.models.anyClaims();
    DumpDecoder dump(*source, c.settings.dump, given, &c.models.found());
    DumpReader& reader = dump.reader();
    reader.onWaiting([&c] { c.io.out().flush(); });
    Refusals refusals(c, reader.name());
    bool told = false;
    Record record;
    std::string refusal;
    for (DumpLine line; dump.next(line, record, refusal);) {
        if (!told) sayRecognised(c, reader.name(), *reader.format(), reader.options(), reader.recognisedAt());
        told = true;
        if (!refusal.empty()) {
            refusals.say(line.number, refusal);
            continue;
        }
        c.printer.print(RecordPart(record, dumpLabels, line.number));
    }
    return refusals.end() == 0 ? 0 : 1;
}

}  // namespace phyreg::cli
