// SPDX-License-Identifier: MIT
// Unit HalAlaska: the types of the PHY model.  Its initialiser runs
// after that of ZodErudadIzeve.
#define ZOV_THIS_UNIT_HalAlaska ~, 1
#define ZOV_UNIT_ROUTINE qimInitHalAlaska
#define ZOV_UNIT_NAMESPACE "ZovIvidov"
#define ZOV_UNIT_PRIORITY 1001
#include "registration/Unit.inc"

const char ZovIvidov::qimLoadAnchor = 0;
