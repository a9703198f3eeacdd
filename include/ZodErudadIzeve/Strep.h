// SPDX-License-Identifier: MIT
// The text form (strep) of the chip constants and the port identifier:
// valueToStrep and operator<< for the types of namespace ZodErudadIzeve.
#pragma once

#include <ZovIvidov/detail/TextFunctions.h>

namespace ZodErudadIzeve {

ZOV_TEXT_FUNCTIONS(ZodErudadIzeve)

}  // namespace ZodErudadIzeve
