// SPDX-License-Identifier: MIT
#include <phyreg/Concat.h>
#include <phyreg/Device.h>
#include <phyreg/Error.h>
#include <phyreg/KernelBus.h>
#include <phyreg/Mdio.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

namespace phyreg {

namespace {

// The device `argument` names; with `askPhy`, an IFACE is the PHY its
// driver reports, else PHY 0.
Device opened(std::string_view argument, Environment& environment, const DumpOptions& options, bool toSave,
              bool askPhy) {
    constexpr std::string_view filePrefix = "file:";
    if (argument.starts_with(filePrefix)) {
        const std::string file(argument.substr(filePrefix.size()));
        if (file.empty()) throw Refused("the file name is empty: give file:DUMP (file:- for standard input)");
        std::unique_ptr<UpdatedFile> updated;
        std::unique_ptr<Source> source;
        if (toSave) {
            if (file == "-") throw Refused("standard input cannot be saved");
            updated = environment.update(file);
            source = updated->read();
        } else {
            source = environment.open(file);
        }
        auto bus = std::make_unique<DumpBus>(*source, options);
        DumpBus* dump = bus.get();
        return {std::string(argument), 0, std::move(bus), dump, file, std::move(updated)};
    }
    // An interface's name never holds ':': BUS:ADDR, reached through an
    // interface on that bus.
    if (argument.find(':') != std::string_view::npos) {
        const MdioName name = MdioName::parse(argument);
        std::string interface = interfaceReaching(name);
        std::unique_ptr<KernelBus> bus = environment.interface(interface);
        return {std::move(interface), name.address, std::move(bus), nullptr, "", nullptr};
    }
    const std::size_t slash = argument.find('/');
    if (slash == 0 || argument.empty()) {
        throw Refused(concat("the interface name is empty", argument.empty() ? "" : concat(": ", quote(argument)),
                             "; give IFACE, IFACE/ADDR, BUS:ADDR or file:DUMP"));
    }
    std::unique_ptr<KernelBus> bus = environment.interface(argument.substr(0, slash));
    unsigned phy = 0;
    if (slash == std::string_view::npos) {
        if (askPhy) phy = bus->phyAddress();
    } else {
        const std::string_view address = argument.substr(slash + 1);
        std::uint32_t number = 0;
        try {
            number = parseWord(address);
        } catch (const Refused& e) {
            throw Refused(concat("PHY address of ", quote(argument), ": ", e.what()));
        }
        if (number > maxPhyAddress) {
            throw Refused(concat("PHY address ", decimal(number), " is out of range (0 to ", decimal(maxPhyAddress),
                                 "): ", quote(argument)));
        }
        phy = number;
    }
    return {std::string(argument.substr(0, slash)), phy, std::move(bus), nullptr, "", nullptr};
}

}  // namespace

Device Device::open(std::string_view argument, Environment& environment, const DumpOptions& options, bool toSave) {
    return opened(argument, environment, options, toSave, true);
}

Device Device::openBus(std::string_view argument, Environment& environment, const DumpOptions& options) {
    return opened(argument, environment, options, false, false);
}

void Device::save() {
    if (dump == nullptr || updated == nullptr) throw Refused(concat(escaped(interface), ": only a file: device opened to be saved is saved"));
    dump->save(*updated);
}

}  // namespace phyreg
