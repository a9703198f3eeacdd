// SPDX-License-Identifier: MIT
// Control1000BaseT: 1000BASE-T control (IEEE register 9); note the lower-case "full"/"half".
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_CONTROL1000_BASE_T(ROW) \
    /*   kind   id  attribute             type    bits  access */   \
    ROW(WORD,    2, value,                U32)                  \
    ROW(FIELD,   3, testMode,             U3,    15, 13, RW)    \
    ROW(FIELD,   4, masterSlaveConfigEn,  U1,    12, 12, RW)    \
    ROW(FIELD,   5, masterSlaveConfigVal, U1,    11, 11, RW)    \
    ROW(FIELD,   6, portType,             U1,    10, 10, RW)    \
    ROW(FIELD,   7, speed1000full,        U1,     9,  9, RW)    \
    ROW(FIELD,   8, speed1000half,        U1,     8,  8, RW)    \
    ROW(FIELD,   9, reserved,             U8,     7,  0, RW)

namespace ZovIvidov {

class Control1000BaseT : public detail::RegisterWord<Control1000BaseT> {
public:
    ZOV_REGISTER_VALUE(Control1000BaseT, ZOV_CONTROL1000_BASE_T)
};

ZOV_CHECK_REGISTER(Control1000BaseT)

}  // namespace ZovIvidov
