// QsgmiiSpecificStatus: QSGMII specific status (page 4, register 17).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The resolved speed (bits 15..14), enumerators in declaration order.
#define ZOV_QSGMII_SPECIFIC_STATUS_SPEED(ENUMERATOR) \
    ENUMERATOR(qsgmiiSpeedInvalid, 3)   \
    ENUMERATOR(qsgmiiSpeed1000m,   2)   \
    ENUMERATOR(qsgmiiSpeed100m,    1)   \
    ENUMERATOR(qsgmiiSpeed10m,     0)

#define ZOV_QSGMII_SPECIFIC_STATUS(ROW) \
    /*   kind   id  attribute      type    bits     */   \
    ROW(WORD,    2, value,         U32)                  \
    ROW(FIELD,   3, speed,         Speed, 15, 14)        \
    ROW(FIELD,   4, speedResolved, U1,    11, 11)        \
    ROW(FIELD,   5, link,          U1,    10, 10)        \
    ROW(FIELD,   6, autonegBypass, U1,     9,  9)        \
    ROW(FIELD,   7, sync,          U1,     5,  5)

namespace ZovIvidov {

class QsgmiiSpecificStatus {
public:
    enum Speed : ::Qim::U32 { ZOV_QSGMII_SPECIFIC_STATUS_SPEED(ZOV_ENUMERATOR_DECL) };

    // The enumerator with this number; above 3 a range error "QsgmiiSpecificStatus::Speed".
    ZOV_API static Speed SpeedInstance(unsigned number);
    // The enumerator with exactly this name; otherwise a range error "Speed".
    ZOV_API static Speed SpeedInstance(::Qim::String8 name);
    // The type object of Speed.
    ZOV_API static ::Qim::QimType* _fwkType_Speed();
    class Speed_GenericIf_;

    ZOV_REGISTER_VALUE(QsgmiiSpecificStatus, ZOV_QSGMII_SPECIFIC_STATUS)
};

// The enumerator's name, or "QsgmiiSpecificStatus::Speed(%d)" for a number that is none.
ZOV_API ::Qim::String8 stringValue(QsgmiiSpecificStatus::Speed value);

ZOV_ENUM_INFO(QsgmiiSpecificStatus::Speed, ZOV_QSGMII_SPECIFIC_STATUS_SPEED, "QsgmiiSpecificStatus::Speed", "Speed", 2)

ZOV_CHECK_REGISTER(QsgmiiSpecificStatus)

}  // namespace ZovIvidov
