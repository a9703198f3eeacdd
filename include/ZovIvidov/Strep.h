// SPDX-License-Identifier: MIT
// The text form (strep) of the PHY model's values: valueToStrep and
// operator<< for every type of namespace ZovIvidov, and the reader of an
// enumerator's quoted name; the forms themselves are detail/TextForm.h's.
// A whole string is read back with Qim::strepToValue<T>(s, nullptr).
#pragma once

#include <ZovIvidov/detail/TextFunctions.h>

namespace ZovIvidov {

ZOV_TEXT_FUNCTIONS(ZovIvidov)

}  // namespace ZovIvidov
