// SPDX-License-Identifier: MIT
// CopperInterruptMask: Copper interrupt enable (page 0, register 18): every bit is a field.
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_COPPER_INTERRUPT_MASK(ROW) \
    /*   kind   id  attribute             type    bits  access */   \
    ROW(WORD,    2, value,                U32)                  \
    ROW(FIELD,   3, anegError,            U1,    15, 15, RW)    \
    ROW(FIELD,   4, speedChanged,         U1,    14, 14, RW)    \
    ROW(FIELD,   5, duplexChanged,        U1,    13, 13, RW)    \
    ROW(FIELD,   6, pageRcvd,             U1,    12, 12, RW)    \
    ROW(FIELD,   7, anegCompleted,        U1,    11, 11, RW)    \
    ROW(FIELD,   8, linkStatusChanged,    U1,    10, 10, RW)    \
    ROW(FIELD,   9, symbolError,          U1,     9,  9, RW)    \
    ROW(FIELD,  10, falseCarrier,         U1,     8,  8, RW)    \
    ROW(FIELD,  11, reserved,             U1,     7,  7, RW)    \
    ROW(FIELD,  12, mdiCrossoverChanged,  U1,     6,  6, RW)    \
    ROW(FIELD,  13, downshift,            U1,     5,  5, RW)    \
    ROW(FIELD,  14, copperEnergyDetected, U1,     4,  4, RW)    \
    ROW(FIELD,  15, flpCompleteNoLink,    U1,     3,  3, RW)    \
    ROW(FIELD,  16, dtePowerDetect,       U1,     2,  2, RW)    \
    ROW(FIELD,  17, polarityChanged,      U1,     1,  1, RW)    \
    ROW(FIELD,  18, jabber,               U1,     0,  0, RW)

namespace ZovIvidov {

class CopperInterruptMask : public detail::RegisterWord<CopperInterruptMask> {
public:
    ZOV_REGISTER_VALUE(CopperInterruptMask, ZOV_COPPER_INTERRUPT_MASK)
};

ZOV_CHECK_REGISTER(CopperInterruptMask)

}  // namespace ZovIvidov
