// The library's 25 types, per source unit, in the order their static
// initialiser registers them: one row per type, the type then its full
// name.  Registration, the .qim.type section and the introspection
// routines all read these tables.
#pragma once

#define ZOV_UNIT_ZOD_ERUDAD_IZEVE(TYPE)                          \
    TYPE(::ZodErudadIzeve::Constants, "ZodErudadIzeve::Constants") \
    TYPE(::ZodErudadIzeve::PortId, "ZodErudadIzeve::PortId")

#define ZOV_UNIT_HAL_ALASKA(TYPE)                                                         \
    TYPE(::ZovIvidov::CopperStatus1::Speed, "ZovIvidov::CopperStatus1::Speed")               \
    TYPE(::ZovIvidov::QsgmiiSpecificStatus::Speed, "ZovIvidov::QsgmiiSpecificStatus::Speed") \
    TYPE(::ZovIvidov::Address, "ZovIvidov::Address")                                         \
    TYPE(::ZovIvidov::LedBlinkRate, "ZovIvidov::LedBlinkRate")                               \
    TYPE(::ZovIvidov::LedSetting, "ZovIvidov::LedSetting")                                   \
    TYPE(::ZovIvidov::HalConstants, "ZovIvidov::HalConstants")                               \
    TYPE(::ZovIvidov::Clause22Address, "ZovIvidov::Clause22Address")                         \
    TYPE(::ZovIvidov::AlaskaAddresses, "ZovIvidov::AlaskaAddresses")                         \
    TYPE(::ZovIvidov::CopperInterruptMask, "ZovIvidov::CopperInterruptMask")                 \
    TYPE(::ZovIvidov::MacStatus, "ZovIvidov::MacStatus")                                     \
    TYPE(::ZovIvidov::CopperStatus, "ZovIvidov::CopperStatus")                               \
    TYPE(::ZovIvidov::MacSpecificControl2, "ZovIvidov::MacSpecificControl2")                 \
    TYPE(::ZovIvidov::QsgmiiSpecificControl1, "ZovIvidov::QsgmiiSpecificControl1")           \
    TYPE(::ZovIvidov::Temperature, "ZovIvidov::Temperature")                                 \
    TYPE(::ZovIvidov::CopperControl, "ZovIvidov::CopperControl")                             \
    TYPE(::ZovIvidov::Control1000BaseT, "ZovIvidov::Control1000BaseT")                       \
    TYPE(::ZovIvidov::Status1000BaseT, "ZovIvidov::Status1000BaseT")                         \
    TYPE(::ZovIvidov::CopperStatus1, "ZovIvidov::CopperStatus1")                             \
    TYPE(::ZovIvidov::QsgmiiSpecificStatus, "ZovIvidov::QsgmiiSpecificStatus")               \
    TYPE(::ZovIvidov::PeerBaseAdv, "ZovIvidov::PeerBaseAdv")                                 \
    TYPE(::ZovIvidov::PeerNpAdv, "ZovIvidov::PeerNpAdv")                                     \
    TYPE(::ZovIvidov::QsgmiiGlobalControl1, "ZovIvidov::QsgmiiGlobalControl1")               \
    TYPE(::ZovIvidov::QsgmiiGlobalControl2, "ZovIvidov::QsgmiiGlobalControl2")
