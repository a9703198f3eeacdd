// SPDX-License-Identifier: MIT
// A PHY's management bus as the engine reaches it: read and write a 16-bit
// word at a PHY address and a register.  A register is a Clause 22 one
// (0-31, on whatever page the PHY's page register selects) or a Clause 45
// device's register.  Two buses: the kernel's (KernelBus.h) and a register
// dump standing for a PHY (DumpBus.h).  Every failure is a Refused naming
// the device and what failed.
#pragma once

#include <phyreg/Export.h>

#include <cstdint>
#include <optional>
#include <string>

namespace phyreg {

struct PHYREG_API Register {
    std::uint16_t number;
    std::optional<std::uint16_t> device;  // Clause 45 only

    // "22" for Clause 22, "3.0x8053" for Clause 45.
    std::string text() const;
};

class PHYREG_API Bus {
public:
    virtual ~Bus();
    virtual std::uint16_t read(unsigned phy, const Register& reg) = 0;
    virtual void write(unsigned phy, const Register& reg, std::uint16_t word) = 0;
};

// PHY addresses on a management bus: 0 to 31.
inline constexpr unsigned maxPhyAddress = 31;

}  // namespace phyreg
