// SPDX-License-Identifier: MIT
// Unit ZodErudadIzeve: the chip constants and the port identifier.  Its
// initialiser runs first at load.
#define ZOV_THIS_UNIT_ZodErudadIzeve ~, 1
#define ZOV_UNIT_ROUTINE qimInitZodErudadIzeve
#define ZOV_UNIT_NAMESPACE "ZodErudadIzeve"
#define ZOV_UNIT_PRIORITY 1000
#include "registration/Unit.inc"
