// SPDX-License-Identifier: MIT
#include "render/Identity.h"

#include <phyreg/Number.h>

namespace phyreg::cli {

void addIdentity(Document& document, const Identity& identity) {
    document.add(Scalar{"identifier", "identifier", {hex(identity.identifier, 8), std::uint64_t{identity.identifier}}});
    document.add(Scalar{"oui", "oui", {hex(identity.oui(), 6), std::uint64_t{identity.oui()}}});
    document.add(Scalar{"model", "model number", numberCell(identity.model())});
    document.add(Scalar{"revision", "revision", numberCell(identity.revision())});
}

Json identityJson(const Identity& identity) {
    return {{"identifier", identity.identifier},
            {"oui", identity.oui()},
            {"model", identity.model()},
            {"revision", identity.revision()}};
}

}  // namespace phyreg::cli
