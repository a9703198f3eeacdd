// SPDX-License-Identifier: MIT
// QsgmiiGlobalControl1: QSGMII global control 1 (page 4, register 26).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_QSGMII_GLOBAL_CONTROL1(ROW) \
    /*   kind   id  attribute             type    bits  access */   \
    ROW(WORD,    2, value,                U32)                  \
    ROW(FIELD,   3, invertInput,          U1,    13, 13, RW)    \
    ROW(FIELD,   4, invertOutput,         U1,    12, 12, RW)    \
    ROW(FIELD,   5, globalPowerDown,      U1,    11, 11, RW)    \
    ROW(FIELD,   6, raw10BitLineLoopback, U1,     9,  9, RW)

namespace ZovIvidov {

class QsgmiiGlobalControl1 : public detail::RegisterWord<QsgmiiGlobalControl1> {
public:
    ZOV_REGISTER_VALUE(QsgmiiGlobalControl1, ZOV_QSGMII_GLOBAL_CONTROL1)
};

ZOV_CHECK_REGISTER(QsgmiiGlobalControl1)

}  // namespace ZovIvidov
