// SPDX-License-Identifier: MIT
// What the device commands (read, write, snapshot) share: the device
// opened as the options say, its PHY reached page-safe with --cl45 and
// --trace as given, and the engine's failures said on standard error.
#pragma once

#include "cli/Commands.h"

#include <phyreg/Device.h>
#include <phyreg/Phy.h>
#include <phyreg/Target.h>

#include <functional>
#include <optional>
#include <vector>
#include <string_view>

namespace phyreg::cli {

// The DEVICE argument opened (a file: device's file locked to be saved,
// with `toSave`); a dump with refused lines has them said (DumpMessages.h)
// before its refusal is raised.
Device openDevice(Context& context, std::string_view argument, bool toSave = false);
// The PHY of a device, every access traced on standard error with --trace
// ("trace: read  phy 0 reg 22: 0x0006").
class PhyOf : public Phy {
public:
    PhyOf(Context& context, Device& device);
};
// Runs `body` on the PHY and puts the page register back as found (see
// phyreg::onPhy); a failure to put it back is said on standard error, and
// the result is then false.
bool onPhy(Context& context, Phy& phy, const std::function<void()>& body);

// The registers that the arguments from `first` on name, in order.
std::vector<Target> namedTargets(const Context& context, std::size_t first);

// One reading of a device's registers in one page-safe session: the
// identity first when asked for, then the records; each record that could
// not be read is said on standard error.
struct DeviceReading {
    std::optional<Identity> identity;
    std::vector<Record> records;
    bool complete;  // every register read, and the page put back
};
DeviceReading readDevice(Context& context, Device& device, const std::vector<Target>& targets, bool identity);

}  // namespace phyreg::cli
