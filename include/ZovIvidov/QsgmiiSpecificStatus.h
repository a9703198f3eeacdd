// SPDX-License-Identifier: MIT
// QsgmiiSpecificStatus: QSGMII specific status (page 4, register 17).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The resolved speed (bits 15..14), enumerators in declaration order.
#define ZOV_QSGMII_SPECIFIC_STATUS_SPEED(ENUMERATOR) \
    ENUMERATOR(qsgmiiSpeedInvalid, 3)   \
    ENUMERATOR(qsgmiiSpeed1000m,   2)   \
    ENUMERATOR(qsgmiiSpeed100m,    1)   \
    ENUMERATOR(qsgmiiSpeed10m,     0)

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_QSGMII_SPECIFIC_STATUS(ROW) \
    /*   kind   id  attribute      type    bits  access */   \
    ROW(WORD,    2, value,         U32)                  \
    ROW(FIELD,   3, speed,         Speed, 15, 14, RO)    \
    ROW(FIELD,   4, speedResolved, U1,    11, 11, RO)    \
    ROW(FIELD,   5, link,          U1,    10, 10, RO)    \
    ROW(FIELD,   6, autonegBypass, U1,     9,  9, RO)    \
    ROW(FIELD,   7, sync,          U1,     5,  5, RO)

namespace ZovIvidov {

class QsgmiiSpecificStatus : public detail::RegisterWord<QsgmiiSpecificStatus> {
public:
    ZOV_NESTED_ENUMERATION(Speed, ZOV_QSGMII_SPECIFIC_STATUS_SPEED)

    ZOV_REGISTER_VALUE(QsgmiiSpecificStatus, ZOV_QSGMII_SPECIFIC_STATUS)
};

ZOV_ENUMERATION_INFO(ZovIvidov, QsgmiiSpecificStatus::, Speed, ZOV_QSGMII_SPECIFIC_STATUS_SPEED, 2)

ZOV_CHECK_REGISTER(QsgmiiSpecificStatus)

}  // namespace ZovIvidov
