// SPDX-License-Identifier: MIT
#include <phyreg/Error.h>

namespace phyreg {

Refused::~Refused() = default;
UnknownName::~UnknownName() = default;
PageNotApplicable::~PageNotApplicable() = default;

}  // namespace phyreg
