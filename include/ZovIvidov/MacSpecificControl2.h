// SPDX-License-Identifier: MIT
// MacSpecificControl2: MAC specific control 2 (page 2, register 21).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_MAC_SPECIFIC_CONTROL2(ROW) \
    /*   kind   id  attribute              type    bits  access */   \
    ROW(WORD,    2, value,                 U32)                  \
    ROW(FIELD,   3, copperLineLoopback,    U1,    14, 14, RW)    \
    ROW(FIELD,   4, blockCarrierExtension, U1,     3,  3, RW)    \
    ROW(FIELD,   5, defaultMacSpeed,       U3,     2,  0, RW)

namespace ZovIvidov {

class MacSpecificControl2 : public detail::RegisterWord<MacSpecificControl2> {
public:
    ZOV_REGISTER_VALUE(MacSpecificControl2, ZOV_MAC_SPECIFIC_CONTROL2)
};

ZOV_CHECK_REGISTER(MacSpecificControl2)

}  // namespace ZovIvidov
