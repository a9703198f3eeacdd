// SPDX-License-Identifier: MIT
#include "Traced.h"

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Scan.h>

namespace phyreg {

namespace {

// One read of a scan: the word, or none with the failure counted.
class Reader {
public:
    Reader(Device& device, const Trace& trace, BusScan& scan) : device_(device), trace_(trace), scan_(scan) {}

    std::optional<std::uint16_t> read(unsigned address, const Register& reg) {
        ++scan_.reads;
        try {
            // A dump's lines are no bus access: nothing to trace.
            return device_.dump != nullptr ? fromDump(reg) : tracedRead(*device_.bus, address, reg, trace_);
        } catch (const Refused& e) {
            if (scan_.failed++ == 0) scan_.firstFailure = e.what();
            return std::nullopt;
        }
    }

private:
    // A dump's line of the place, whatever page it was left on.
    std::uint16_t fromDump(const Register& reg) const {
        const Place place = reg.device ? Place::mmd(*reg.device, reg.number) : Place(0, reg.number);
        const auto& words = device_.dump->words();
        const auto word = words.find(place);
        if (word == words.end()) throw Refused(concat(device_.dump->name(), ": the dump holds no register at ", place.text()));
        return word->second.word;
    }

    Device& device_;
    const Trace& trace_;
    BusScan& scan_;
};

}  // namespace

BusScan scanBus(Device& device, bool cl45, const Trace& trace) {
    BusScan scan;
    Reader reader(device, trace, scan);
    std::vector<std::optional<std::uint16_t>> devices;  // Clause 22's registers, or each device's
    if (!cl45) devices.emplace_back();
    for (const unsigned d : scannedDevices) {
        if (cl45) devices.emplace_back(static_cast<std::uint16_t>(d));
    }
    const unsigned first = device.dump != nullptr ? device.phy : 0, last = device.dump != nullptr ? device.phy : maxPhyAddress;
    for (unsigned address = first; address <= last; ++address) {
        for (const std::optional<std::uint16_t>& d : devices) {
            const std::optional<std::uint16_t> high = reader.read(address, {2, d});
            const std::optional<std::uint16_t> low = high ? reader.read(address, {3, d}) : std::nullopt;
            if (!low) continue;
            const Identity identity{std::uint32_t{*high} << 16 | *low};
            if (!identity.answers()) continue;
            scan.answering.push_back({address, d ? std::optional<unsigned>(*d) : std::nullopt, identity});
        }
    }
    return scan;
}

}  // namespace phyreg
