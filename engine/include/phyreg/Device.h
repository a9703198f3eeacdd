// SPDX-License-Identifier: MIT
// The PHY a device names.  A DEVICE is IFACE (the PHY that the interface's
// driver reports), IFACE/ADDR (PHY address 0-31 on that interface's bus),
// BUS:ADDR (the kernel's MDIO name of a PHY, reached through a network
// interface on that bus, see Mdio.h) or file:DUMP (a register dump
// standing for a PHY, see DumpBus.h).
#pragma once

#include <phyreg/Bus.h>
#include <phyreg/Dump.h>
#include <phyreg/DumpBus.h>
#include <phyreg/Export.h>
#include <phyreg/Source.h>

#include <memory>
#include <string>
#include <string_view>

namespace phyreg {

struct PHYREG_API Device {
    std::string interface;  // as given, without /ADDR; for BUS:ADDR the interface found
    unsigned phy = 0;
    std::unique_ptr<Bus> bus;
    DumpBus* dump = nullptr;  // the bus of a file: device
    std::string file;         // and its file
    std::unique_ptr<UpdatedFile> updated;  // the file, locked, when it was opened to be saved

    // Refused for no such interface, a PHY address out of range, an MDIO
    // name malformed or of a bus no interface reaches (Mdio.h), a dump that
    // cannot be read (DumpRefused for one with refused lines), and what the
    // kernel refuses (see KernelBus.h).  A dump is read as `options` say;
    // with `toSave`, it is read locked, to be saved (Environment::update:
    // refused there for a file that cannot be).
    static Device open(std::string_view argument, Environment& environment, const DumpOptions& options = {},
                       bool toSave = false);
    // The same for a use of the device's bus alone (a scan): an IFACE asks
    // its driver for no PHY address, and stands for PHY 0.
    static Device openBus(std::string_view argument, Environment& environment, const DumpOptions& options = {});
    // Writes a file: device's dump back over its file (DumpBus::save).
    void save();
};

}  // namespace phyreg
