// SPDX-License-Identifier: MIT
// id: the PHY's identifier, registers 2 and 3, and its parts.
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "render/Identity.h"

#include <phyreg/Concat.h>

namespace phyreg::cli {

int runId(Context& c) {
    Device device = openDevice(c, c.arguments[0]);
    PhyOf phy(c, device, deviceModel(c, device));
    std::optional<Identity> identity;
    std::string error;
    const bool restored = onPhy(c, phy, [&] { identity = readIdentity(phy, &error); });
    if (!identity) throw Refused(concat("the PHY has no identity (registers 2 and 3): ", error));
    Document document;
    addIdentity(document, *identity);
    c.printer.print(document);
    return restored ? 0 : 1;
}

}  // namespace phyreg::cli
