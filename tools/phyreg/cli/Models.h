// SPDX-License-Identifier: MIT
// The model a command decodes with: the --model given (a NAME or a FILE;
// several are layered, a later one winning), or, for a PHY or a dump, the
// model that claims its identifier; builtin otherwise.
#pragma once

#include "cli/Commands.h"

#include <phyreg/Model.h>
#include <phyreg/Phy.h>

#include <optional>

namespace phyreg::cli {

// For a command of no PHY and no dump.
const Model& chosenModel(Context& context);
// For a PHY or a dump of `identity` (none: it has no registers 2 and 3).
const Model& modelFor(Context& context, const std::optional<Identity>& identity);

}  // namespace phyreg::cli
