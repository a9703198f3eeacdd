// SPDX-License-Identifier: MIT
// dump: each line of a register dump decoded as the register the model
// places there, and printed as soon as it is read.  The model is --model's,
// or the one that claims the dump's identifier (its 0:2 and 0:3 lines):
// when a model claims one, the lines are held until both are read, at most
// lookahead of them.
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

#include <deque>

namespace phyreg::cli {

namespace {

// The lines held at most until the dump's identifier is known.
constexpr std::size_t lookahead = 1000;

// A line read ahead, its text its own.
struct Held {
    DumpLine line;
    std::string text;
};

}  // namespace

int runDump(Context& c) {
    const auto source = c.io.open(c.arguments.empty() ? "-" : c.arguments[0]);
    DumpReader reader(*source, c.settings.dump);
    reader.onWaiting([&c] { c.io.out().flush(); });
    Refusals refusals(c, reader.name());
    bool told = false;
    auto next = [&](DumpLine& line) {
        if (!reader.next(line)) return false;
        if (!told) sayRecognised(c, reader.name(), *reader.format(), reader.options(), reader.recognisedAt());
        told = true;
        return true;
    };
    // The model, reading ahead for the identifier where one may choose it.
    std::deque<Held> held;
    std::optional<Identity> identity;
    if (!c.models.byOption() && c.models.anyClaims()) {
        std::optional<std::uint16_t> high, low;
        for (DumpLine line; (!high || !low) && held.size() < lookahead && next(line);) {
            if (!line.refused() && !line.device && line.page == 0 && line.word <= 0xffff) {
                if (line.offset == 2 && !high) high = static_cast<std::uint16_t>(line.word);
                if (line.offset == 3 && !low) low = static_cast<std::uint16_t>(line.word);
            }
            held.push_back({line, std::string(line.text)});
        }
        if (high && low) identity = Identity{std::uint32_t{*high} << 16 | *low};
    }
    Decoder decoder(modelFor(c, identity));
    Record record;
    auto print = [&](DumpLine& line) {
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
            return;
        }
        c.printer.print(RecordPart(record, dumpLabels, line.number));
    };
    for (; !held.empty(); held.pop_front()) {
        held.front().line.text = held.front().text;
        print(held.front().line);
    }
    for (DumpLine line; next(line);) print(line);
    return refusals.end() == 0 ? 0 : 1;
}

}  // namespace phyreg::cli
