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
    /*   kind   id  attribute       type    bits     */   \
    ROW(WORD,    2, value,          U32)                  \
    ROW(FIELD,   3, speed,          Speed, 15, 14)        \
    ROW(FIELD,   4, speedResolved,  U1,    11, 11)        \
    ROW(FIELD,   5, link,           U1,    10, 10)        \
    ROW(FIELD,   6, transmitPause,  U1,     9,  9)        \
    ROW(FIELD,   7, receivePause,   U1,     8,  8)        \
    ROW(FIELD,   8, mdiCrossover,   U1,     6,  6)        \
    ROW(FIELD,   9, downshift,      U1,     5,  5)        \
    ROW(FIELD,  10, energyDetect,   U1,     4,  4)        \
    ROW(FIELD,  11, globalLink,     U1,     3,  3)        \
    ROW(FIELD,  12, dtePowerStatus, U1,     2,  2)        \
    ROW(FIELD,  13, polarity,       U1,     1,  1)        \
    ROW(FIELD,  14, jabber,         U1,     0,  0)

namespace ZovIvidov {

class CopperStatus1 : public detail::RegisterWord<CopperStatus1> {
public:
    ZOV_NESTED_ENUMERATION(Speed, ZOV_COPPER_STATUS1_SPEED)

    ZOV_REGISTER_VALUE(CopperStatus1, ZOV_COPPER_STATUS1)
};

ZOV_ENUMERATION_INFO(ZovIvidov, CopperStatus1::, Speed, ZOV_COPPER_STATUS1_SPEED, 2)

ZOV_CHECK_REGISTER(CopperStatus1)

}  // namespace ZovIvidov
