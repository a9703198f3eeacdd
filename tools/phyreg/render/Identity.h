// SPDX-License-Identifier: MIT
// A PHY's identity as the tool shows it: the identifier and its parts, as
// numbers only.
#pragma once

#include "render/Document.h"

#include <phyreg/Phy.h>

#include <array>

namespace phyreg::cli {

// The identifier and its parts: their keys and labels, and their cells.
inline constexpr std::array<Column, 4> identityColumns = {
    {{"identifier", "identifier"}, {"oui", "oui"}, {"model", "model number"}, {"revision", "revision"}}};
// "0x12345678", "0x048d15", "39", "8"; JSON numbers.
std::array<Cell, 4> identityCells(const Identity& identity);
// "identifier 0x12345678", "oui 0x048d15", "model number 39", "revision 8".
void addIdentity(Document& document, const Identity& identity);
// {"identifier", "oui", "model", "revision"}.
Json identityJson(const Identity& identity);

}  // namespace phyreg::cli
