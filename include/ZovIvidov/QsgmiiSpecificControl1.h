// SPDX-License-Identifier: MIT
// QsgmiiSpecificControl1: QSGMII specific control 1 (page 4, register 16).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_QSGMII_SPECIFIC_CONTROL1(ROW) \
    /*   kind   id  attribute                  type    bits  access */   \
    ROW(WORD,    2, value,                     U32)                  \
    ROW(FIELD,   3, transmitFifoDepth,         U2,    15, 14, RW)    \
    ROW(FIELD,   4, blockCarrierExtensionBit,  U1,    13, 13, RW)    \
    ROW(FIELD,   5, qsgmiiLoopback,            U1,    12, 12, RW)    \
    ROW(FIELD,   6, forceLinkGood,             U1,    10, 10, RW)    \
    ROW(FIELD,   7, serialInterfaceAnegBypass, U1,     9,  9, RW)    \
    ROW(FIELD,   8, enhancedQsgmii,            U2,     7,  6, RW)    \
    ROW(FIELD,   9, powerDownOnK,              U1,     1,  1, RW)

namespace ZovIvidov {

class QsgmiiSpecificControl1 : public detail::RegisterWord<QsgmiiSpecificControl1> {
public:
    ZOV_REGISTER_VALUE(QsgmiiSpecificControl1, ZOV_QSGMII_SPECIFIC_CONTROL1)
};

ZOV_CHECK_REGISTER(QsgmiiSpecificControl1)

}  // namespace ZovIvidov
