// SPDX-License-Identifier: MIT
// CopperStatus1: Copper specific status 1 (page 0, register 17).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The resolved speed (bits 15..14), enumerators in declaration order.
#define ZOV_COPPER_STATUS1_SPEED(ENUMERATOR) \
    ENUMERATOR(copperSpeedInvalid, 3)   \
    ENUMERATOR(copperSpeed1000m,   2)   \
    ENUMERATOR(copperSpeed100m,    1)   \
    ENUMERATOR(copperSpeed10m,     0)

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_COPPER_STATUS1(ROW) \
    /*   kind   id  attribute       type    bits  access */   \
    ROW(WORD,    2, value,          U32)                  \
    ROW(FIELD,   3, speed,          Speed, 15, 14, RO)    \
    ROW(FIELD,   4, speedResolved,  U1,    11, 11, RO)    \
    ROW(FIELD,   5, link,           U1,    10, 10, RO)    \
    ROW(FIELD,   6, transmitPause,  U1,     9,  9, RO)    \
    ROW(FIELD,   7, receivePause,   U1,     8,  8, RO)    \
    ROW(FIELD,   8, mdiCrossover,   U1,     6,  6, RO)    \
    ROW(FIELD,   9, downshift,      U1,     5,  5, RO)    \
    ROW(FIELD,  10, energyDetect,   U1,     4,  4, RO)    \
    ROW(FIELD,  11, globalLink,     U1,     3,  3, RO)    \
    ROW(FIELD,  12, dtePowerStatus, U1,     2,  2, RO)    \
    ROW(FIELD,  13, polarity,       U1,     1,  1, RO)    \
    ROW(FIELD,  14, jabber,         U1,     0,  0, RO)

namespace ZovIvidov {

class CopperStatus1 : public detail::RegisterWord<CopperStatus1> {
public:
    ZOV_NESTED_ENUMERATION(Speed, ZOV_COPPER_STATUS1_SPEED)

    ZOV_REGISTER_VALUE(CopperStatus1, ZOV_COPPER_STATUS1)
};

ZOV_ENUMERATION_INFO(ZovIvidov, CopperStatus1::, Speed, ZOV_COPPER_STATUS1_SPEED, 2)

ZOV_CHECK_REGISTER(CopperStatus1)

}  // namespace ZovIvidov
