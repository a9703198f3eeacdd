// SPDX-License-Identifier: MIT
#include "render/Identity.h"

#include <phyreg/Number.h>

namespace phyreg::cli {

std::array<Cell, 4> identityCells(const Identity& identity) {
    return {Cell{hex(identity.identifier, 8), std::uint64_t{identity.identifier}},
            Cell{hex(identity.oui(), 6), std::uint64_t{identity.oui()}}, numberCell(identity.model()),
            numberCell(identity.revision())};
}

void addIdentity(Document& document, const Identity& identity) {
    std::array<Cell, 4> cells = identityCells(identity);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        document.add(Scalar{identityColumns[i].key, identityColumns[i].heading, std::move(cells[i])});
    }
}

Json identityJson(const Identity& identity) {
    return {{"identifier", identity.identifier},
            {"oui", identity.oui()},
            {"model", identity.model()},
            {"revision", identity.revision()}};
}

}  // namespace phyreg::cli
