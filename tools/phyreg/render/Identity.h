// SPDX-License-Identifier: MIT
// A PHY's identity as the tool shows it: the identifier and its parts, as
// numbers only.
#pragma once

#include "render/Document.h"

#include <phyreg/Phy.h>

namespace phyreg::cli {

// "identifier 0x12345678", "oui 0x048d15", "model number 39", "revision 8".
void addIdentity(Document& document, const Identity& identity);
// {"identifier", "oui", "model", "revision"}.
Json identityJson(const Identity& identity);

}  // namespace phyreg::cli
