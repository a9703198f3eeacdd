// SPDX-License-Identifier: MIT
// QsgmiiGlobalControl2: QSGMII global control 2 (page 4, register 27).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_QSGMII_GLOBAL_CONTROL2(ROW) \
    /*   kind   id  attribute                type    bits  access */   \
    ROW(WORD,    2, value,                   U32)                  \
    ROW(FIELD,   3, internalQsgmiiLoopback,  U1,    14, 14, RW)    \
    ROW(FIELD,   4, matrixMode,              U1,     5,  5, RW)    \
    ROW(FIELD,   5, qsgmiiOutputCrossover23, U1,     1,  1, RW)    \
    ROW(FIELD,   6, qsgmiiOutputCrossover01, U1,     0,  0, RW)

namespace ZovIvidov {

class QsgmiiGlobalControl2 : public detail::RegisterWord<QsgmiiGlobalControl2> {
public:
    ZOV_REGISTER_VALUE(QsgmiiGlobalControl2, ZOV_QSGMII_GLOBAL_CONTROL2)
};

ZOV_CHECK_REGISTER(QsgmiiGlobalControl2)

}  // namespace ZovIvidov
