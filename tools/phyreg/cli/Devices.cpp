// SPDX-License-Identifier: MIT
#include "cli/Devices.h"
#include "cli/DumpMessages.h"
#include "cli/Models.h"

#include <phyreg/Concat.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

namespace phyreg::cli {

Trace traceOn(Context& c) {
    return [&c, trace = c.settings.trace](const BusAccess& a) {
        if (!a.failed) c.models.sayNote();
        if (!trace) return;
        Io& io = c.io;
        const Register& reg = a.reg;
        const std::string result = a.failed ? (a.write ? concat(": ", hex(a.word, 4), " failed") : ": failed")
                                            : concat(": ", hex(a.word, 4));
        io.error(concat("trace: ", a.write ? "write" : "read ", " phy ", decimal(a.phy), reg.device ? " dev " : "",
                        reg.device ? decimal(*reg.device) : "", " reg ",
                        reg.device ? hex(reg.number, 4) : decimal(reg.number), result));
    };
}

namespace {

// What `open` opens; a dump's refused lines said.
template <class Open>
Device saidRefusals(Context& c, const Open& open) {
    try {
        return open();
    } catch (const DumpRefused& e) {
        sayRefusals(c, e.name, e.refusals, e.refused);
        throw;
    }
}

}  // namespace

Device openDevice(Context& c, std::string_view argument, bool toSave) {
    return saidRefusals(c, [&] { return Device::open(argument, c.io, c.settings.dump, toSave); });
}

Device openBus(Context& c, std::string_view argument) {
    return saidRefusals(c, [&] { return Device::openBus(argument, c.io, c.settings.dump); });
}

const Model& deviceModel(Context& c, Device& device, bool wholePhy) {
    if (c.models.byOption()) {
        const Model& model = c.models.given();
        if (device.dump != nullptr) device.dump->use(model);
        return model;
    }
    const DeviceChoice chosen = c.models.ofDevice(device, c.settings.cl45, traceOn(c),
                                                  [&c](const std::string& message) { c.io.error(message); });
    const std::optional<Identity>& identity = chosen.identity;
    if (identity && !identity->answers()) {
        if (wholePhy) checkAnswers(device, *identity);
        c.models.note(concat("note: no PHY answers at ", escaped(device.interface), " address ", decimal(device.phy),
                             " (identifier ", hex(identity->identifier, 8), "): the words are the bus's own"));
    } else if (device.dump == nullptr && chosen.claimedBy == nullptr) {
        c.models.note(concat("note: no model claims this PHY",
                             identity ? concat(" (identifier ", hex(identity->identifier, 8), ")") : "",
                             ": decoded by builtin; claim its identifier in a model file that extends [builtin], or "
                             "give --model"));
    }
    return *chosen.model;
}

void checkPhyAnswers(Context& c, Phy& phy) {
    if (c.models.identityRead()) return;
    if (const std::optional<Identity> identity = readIdentity(phy)) checkAnswers(phy.device(), *identity);
}

PhyOf::PhyOf(Context& c, Device& device, const Model& model)
    : Phy(device, model, c.settings.cl45, traceOn(c),
          [&c](const std::string& message) { c.io.error(concat("warning: ", message)); }) {}

bool onPhy(Context& c, Phy& phy, const std::function<void()>& body) {
    return phyreg::onPhy(phy, body, [&c](const std::string& message) { c.io.error(message); });
}

std::vector<Target> namedTargets(const Context& c, const Model& model, std::size_t first) {
    std::vector<Target> targets;
    for (std::size_t i = first; i < c.arguments.size(); ++i) {
        for (const Target& t : targetsNamed(model, c.arguments[i])) targets.push_back(t);
    }
    return targets;
}

DeviceReading readDevice(Context& c, Phy& phy, const std::vector<Target>& targets, bool identity, bool twice) {
    DeviceReading reading;
    reading.complete = onPhy(c, phy, [&] {
        if (identity) {
            // First: which PHY this is, and whether one answers at all.
            reading.identity = readIdentity(phy);
            if (reading.identity) checkAnswers(phy.device(), *reading.identity);
        }
        reading.records = readRecords(phy, targets);
        reading.again = twice ? readLatchedAgain(phy, targets, reading.records)
                              : std::vector<std::optional<Record>>(reading.records.size());
    });
    for (const Record& r : reading.records) {
        if (r.failed()) c.io.error(r.error);
        reading.complete = reading.complete && !r.failed();
    }
    return reading;
}

}  // namespace phyreg::cli
