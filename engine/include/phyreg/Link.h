// SPDX-License-Identifier: MIT
// A PHY's link as IEEE 802.3 resolves it, from the standard's registers of
// any PHY (their fields as the standard's model, ieee802.3, names them):
// link status, auto-negotiation, the speed and duplex that the
// advertisement and the link partner's abilities have in common, the
// highest first, and MASTER-SLAVE; for a PHY reached with Clause 45 the
// multi-gigabit auto-negotiation and the PMA/PMD's speed.  Where the PHY's
// model decodes the compiled family's copper specific status (0:17), its
// resolved speed is the speed (a downshifted link runs slower than the two
// advertise).
//
// Reading the link clears what latches: the link status is read twice,
// the first read giving the link as latched (down since the last read),
// the second the link as it is now.
#pragma once

#include <phyreg/Export.h>
#include <phyreg/Phy.h>

#include <optional>
#include <string>
#include <vector>

namespace phyreg {

struct Link {
    bool clause45 = false;  // resolved from Clause 45 registers
    bool up = false;        // now
    bool latchedUp = false;  // as latched: false when it went down since the last read
    bool autoNegotiation = false;  // enabled
    bool complete = false;         // auto-negotiation complete
    std::optional<unsigned> speed;  // Mb/s: of a link up, or forced
    std::optional<bool> fullDuplex;
    std::optional<bool> master;  // MASTER-SLAVE resolution, for BASE-T at 1000 Mb/s and more
    bool masterSlaveFault = false;
    // Where the speed comes from: "auto-negotiation", "forced" (control
    // register), "copper specific status" (the family's 0:17); empty for
    // none.
    std::string speedFrom;
};

// Reads the link (page-safe: run inside onPhy).  Refused with the failure
// of a register it cannot do without ("0:1: ..."); a register it can
// (extended status, the family's copper specific status) is left out when
// it cannot be read.
PHYREG_API Link readLink(Phy& phy);

}  // namespace phyreg
