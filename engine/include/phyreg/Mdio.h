// SPDX-License-Identifier: MIT
// The kernel's names of MDIO devices, BUS:ADDR as it logs them and lists
// them under /sys/bus/mdio_bus/devices (stmmac-0:01, fixed-0:00): the bus
// id, then the PHY address in two lower-case hexadecimal digits.  A bus id
// may itself hold ':', so the address is what follows the last one.  The
// kernel reaches a bus through a network interface whose PHY is on it:
// sysfs's class/net/IFACE/phydev is a symbolic link whose last component
// is that PHY's MDIO name.  Sysfs is read at $PHYREG_SYSFS when it is set
// (a test's tree), else at /sys.  What sysfs holds steers no path: only an
// interface's name is joined into one, and only one that holds no '/' and
// is not . or ..; a bus id is compared, never joined.
#pragma once

#include <phyreg/Export.h>

#include <optional>
#include <string>
#include <string_view>

namespace phyreg {

struct PHYREG_API MdioName {
    std::string bus;
    unsigned address = 0;

    // "stmmac-0:01".
    std::string text() const;
    // `text` as an MDIO name: refused for one without ':' ("not an MDIO
    // name: eth0; give BUS:ADDR, as in stmmac-0:01"), an empty bus id ("the MDIO bus
    // id is empty: :01; give BUS:ADDR, as in stmmac-0:01"), one that holds
    // '/' or is . or .. ("an MDIO bus id holds no / and is not . or ..:
    // a/b:01"), and an address that is not two lower-case hexadecimal
    // digits from 00 to 1f ("the PHY address of an MDIO name is two
    // lower-case hexadecimal digits, 00 to 1f: bus:1").
    static MdioName parse(std::string_view text);
};

// Where sysfs is read: $PHYREG_SYSFS, or /sys.
PHYREG_API std::string sysfsRoot();
// The MDIO name of the interface's PHY, from its phydev link; none for an
// interface without one (or one whose link's last component is no MDIO
// name), and for a name that could steer the path.
PHYREG_API std::optional<MdioName> phyOfInterface(std::string_view interface);
// The network interface that reaches the bus of `name`: the one whose PHY
// is that device, else the first in the order of names whose PHY is on
// that bus.  Refused when none is ("stmmac-0:01: no network interface
// reaches MDIO bus stmmac-0").
PHYREG_API std::string interfaceReaching(const MdioName& name);

}  // namespace phyreg
