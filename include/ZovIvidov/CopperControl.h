// SPDX-License-Identifier: MIT
// CopperControl: Copper control (IEEE register 0).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_COPPER_CONTROL(ROW) \
    /*   kind   id  attribute       type    bits  access */   \
    ROW(WORD,    2, value,          U32)                  \
    ROW(FIELD,   3, reset,          U1,    15, 15, SC)    \
    ROW(FIELD,   4, loopback,       U1,    14, 14, RW)    \
    ROW(FIELD,   5, speedSelectLsb, U1,    13, 13, RW)    \
    ROW(FIELD,   6, anegEnable,     U1,    12, 12, RW)    \
    ROW(FIELD,   7, powerDown,      U1,    11, 11, RW)    \
    ROW(FIELD,   8, restartAneg,    U1,     9,  9, SC)    \
    ROW(FIELD,   9, duplex,         U1,     8,  8, RW)    \
    ROW(FIELD,  10, speedSelectMsb, U1,     6,  6, RW)

namespace ZovIvidov {

class CopperControl : public detail::RegisterWord<CopperControl> {
public:
    ZOV_REGISTER_VALUE(CopperControl, ZOV_COPPER_CONTROL)
};

ZOV_CHECK_REGISTER(CopperControl)

}  // namespace ZovIvidov
