// SPDX-License-Identifier: MIT
// What the device commands (read, write, snapshot, id, watch) share: the
// device opened as the options say, its model chosen (cli/Models.h), its
// PHY reached page-safe as the model pages it, with --cl45 and --trace as
// given, and the engine's failures said on standard error.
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
// The same for a scan of its bus (Device::openBus).
Device openBus(Context& context, std::string_view argument);
// The model of the device's PHY (cli/Models.h): --model's, or the one
// that claims the identifier of registers 2 and 3, read as they stand (a
// dump's 0:2 and 0:3 lines); a dump is paged as that model is.  Where no
// PHY answers (an identifier of all ones or all zeros), a command of the
// whole PHY (`wholePhy`: id, a whole map) is refused there, before any
// other access; another is told so in a note.
const Model& deviceModel(Context& context, Device& device, bool wholePhy = false);
// Each access on standard error with --trace ("trace: read  phy 0 reg
// 22: 0x0006"); the note of a PHY no model claims said at its first
// answer, before any other message of the PHY's.
Trace traceOn(Context& context);
// The PHY of a device, every access traced on standard error with --trace
// ("trace: read  phy 0 reg 22: 0x0006"), and its warnings said there
// ("warning: register 13 is 0x8007, ...").
class PhyOf : public Phy {
public:
    PhyOf(Context& context, Device& device, const Model& model);
};
// Runs `body` on the PHY and puts the page register back as found (see
// phyreg::onPhy); a failure to put it back is said on standard error, and
// the result is then false.
bool onPhy(Context& context, Phy& phy, const std::function<void()>& body);

// For a command of the whole PHY that reads no identifier of its own
// (watch, status), in its session on the PHY: where no identifier was
// read to choose the model, registers 2 and 3 read page-safe, and refused
// where no PHY answers (deviceModel refused it already otherwise).
void checkPhyAnswers(Context& context, Phy& phy);

// The registers that the arguments from `first` on name in `model`, in order.
std::vector<Target> namedTargets(const Context& context, const Model& model, std::size_t first);

// One reading of a device's registers in one page-safe session: the
// identity first when asked for (refused, before the records, where no PHY
// answers), then the records; each record that could not be read is said
// on standard error.
struct DeviceReading {
    std::optional<Identity> identity;
    std::vector<Record> records;
    std::vector<std::optional<Record>> again;  // with `twice`: each read again that differs (readLatchedAgain)
    bool complete;  // every register read, and the page put back
};
DeviceReading readDevice(Context& context, Phy& phy, const std::vector<Target>& targets, bool identity,
                         bool twice = false);

}  // namespace phyreg::cli
