// SPDX-License-Identifier: MIT
// The PHYs that answer on a device's bus: registers 2 and 3 read at every
// PHY address, 0 to 31, as they stand (no page selected, no register 13 or
// 14 written, nothing else touched), as the kernel's PHY layer probes a
// bus; with Clause 45, registers 2 and 3 of devices 1, 3 and 7 at each
// address.  An identifier answers as Identity::answers() says.  A read that
// fails is an address (or device) that does not answer: a driver may
// refuse an address where no PHY is.  A file: device is its one PHY, at
// its address (0), and its 0:2 and 0:3 lines (DEV.2 and DEV.3 with Clause
// 45) are what is read, as the dump was loaded: no bus access.
#pragma once

#include <phyreg/Device.h>
#include <phyreg/Export.h>
#include <phyreg/Model.h>
#include <phyreg/Phy.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace phyreg {

// The Clause 45 devices a scan reads: the PMA/PMD, the PCS and
// auto-negotiation.
inline constexpr unsigned scannedDevices[] = {1, 3, 7};

// An identifier that answered: at `address`, Clause 22's or a Clause 45
// device's.
struct ScannedPhy {
    unsigned address;
    std::optional<unsigned> device;
    Identity identity;
};

struct BusScan {
    std::vector<ScannedPhy> answering;  // by address, then device
    std::size_t reads = 0, failed = 0;  // the reads made, and those that failed
    std::string firstFailure;           // the message of the first that failed

    bool everyReadFailed() const noexcept { return reads > 0 && failed == reads; }
};

// Scans the device's bus, each access traced; register 3 is not read where
// register 2 failed.
PHYREG_API BusScan scanBus(Device& device, bool cl45, const Trace& trace = {});

}  // namespace phyreg
