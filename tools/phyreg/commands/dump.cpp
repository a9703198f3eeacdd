// SPDX-License-Identifier: MIT
// dump: each line of a register dump decoded as the register the model
// places there, and printed as soon as it is read.
#include "cli/Commands.h"
#include "cli/DumpMessages.h"
#include "cli/Models.h"
#include "render/RecordView.h"

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Record.h>

#include <Qim/Exception.h>

namespace phyreg::cli {

int runDump(Context& c) {
    const auto source = c.io.open(c.arguments.empty() ? "-" : c.arguments[0]);
    DumpReader reader(*source, c.settings.dump);
    reader.onWaiting([&c] { c.io.out().flush(); });
    Decoder decoder(modelFor(c, std::nullopt));
    Record record;
    Refusals refusals(c, reader.name());
    bool told = false;
    for (DumpLine line; reader.next(line);) {
        if (!told) sayRecognised(c, reader.name(), *reader.format(), reader.options(), reader.recognisedAt());
        told = true;
        std::string refusal = line.refusal;
        if (refusal.empty()) {
            try {
                decoder.decode(record, line.place(), line.word);
            } catch (const Refused& e) {
                refusal = e.what();
            } catch (const Qim::Exception& e) {  // the library's refusal
                refusal = libraryMessage(e.message().view(), {line.text});
            }
        }
        if (!refusal.empty()) {
            refusals.say(line.number, refusal);
            continue;
        }
        c.printer.print(RecordPart(record, dumpLabels, line.number));
    }
    return refusals.end() == 0 ? 0 : 1;
}

}  // namespace phyreg::cli
