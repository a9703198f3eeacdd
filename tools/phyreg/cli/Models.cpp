// SPDX-License-Identifier: MIT
#include "cli/Models.h"

namespace phyreg::cli {

const Model& chosenModel(Context&) { return builtin(); }

const Model& modelFor(Context&, const std::optional<Identity>&) { return builtin(); }

}  // namespace phyreg::cli
