// The library's 25 types, per source unit, in the order their static
// initialiser registers them: one row per type, its kind (a CLASS type or
// an ENUM), the type and its full name.  Registration, the .qim.type section and the introspection
// routines all read these tables.
#pragma once

// Lists the library's types as two macro tables, one per unit, whose rows are handed to whatever
// macro is passed as TYPE. Each row gives a kind, a C++ type and that type's name as text.
// ZOV_UNIT_ENTRY turns a row into an entry of the unit's array, and ZOV_CLASS_TYPE pastes the kind
// onto its own name, so a CLASS row yields a wrapper class, type-object class and accessors, while
// an ENUM row yields nothing there. registerUnit walks such an array in row order, so moving a row
// changes the order of registration.
#define ZOV_UNIT_ZOD_ERUDAD_IZEVE(TYPE)                                                              \
    TYPE(CLASS,  ZodErudadIzeve::Constants, "ZodErudadIzeve::Constants")                            \
    TYPE(CLASS,  ZodErudadIzeve::PortId, "ZodErudadIzeve::PortId")

// The compiler does not compare the text with the type, so a renamed type needs both columns
// changed. For example, the Address row given to ZOV_UNIT_ENTRY becomes
// unitType<ZovIvidov::Address>("ZovIvidov::Address") with a trailing comma. Every row but the last
// must end in a backslash, or the table stops there.
#define ZOV_UNIT_HAL_ALASKA(TYPE)                                                                    \
    TYPE(ENUM, ZovIvidov::CopperStatus1::Speed, "ZovIvidov::CopperStatus1::Speed")                \
    TYPE(ENUM, ZovIvidov::QsgmiiSpecificStatus::Speed, "ZovIvidov::QsgmiiSpecificStatus::Speed")  \
    TYPE(CLASS,  ZovIvidov::Address, "ZovIvidov::Address")                                          \
    TYPE(ENUM, ZovIvidov::LedBlinkRate, "ZovIvidov::LedBlinkRate")                                \
    TYPE(CLASS,  ZovIvidov::LedSetting, "ZovIvidov::LedSetting")                                    \
    TYPE(CLASS,  ZovIvidov::HalConstants, "ZovIvidov::HalConstants")                                \
    TYPE(CLASS,  ZovIvidov::Clause22Address, "ZovIvidov::Clause22Address")                          \
    TYPE(CLASS,  ZovIvidov::AlaskaAddresses, "ZovIvidov::AlaskaAddresses")                          \
    TYPE(CLASS,  ZovIvidov::CopperInterruptMask, "ZovIvidov::CopperInterruptMask")                  \
    TYPE(CLASS,  ZovIvidov::MacStatus, "ZovIvidov::MacStatus")                                      \
    TYPE(CLASS,  ZovIvidov::CopperStatus, "ZovIvidov::CopperStatus")                                \
    TYPE(CLASS,  ZovIvidov::MacSpecificControl2, "ZovIvidov::MacSpecificControl2")                  \
    TYPE(CLASS,  ZovIvidov::QsgmiiSpecificControl1, "ZovIvidov::QsgmiiSpecificControl1")            \
    TYPE(CLASS,  ZovIvidov::Temperature, "ZovIvidov::Temperature")                                  \
    TYPE(CLASS,  ZovIvidov::CopperControl, "ZovIvidov::CopperControl")                              \
    TYPE(CLASS,  ZovIvidov::Control1000BaseT, "ZovIvidov::Control1000BaseT")                        \
    TYPE(CLASS,  ZovIvidov::Status1000BaseT, "ZovIvidov::Status1000BaseT")                          \
    TYPE(CLASS,  ZovIvidov::CopperStatus1, "ZovIvidov::CopperStatus1")                              \
    TYPE(CLASS,  ZovIvidov::QsgmiiSpecificStatus, "ZovIvidov::QsgmiiSpecificStatus")                \
    TYPE(CLASS,  ZovIvidov::PeerBaseAdv, "ZovIvidov::PeerBaseAdv")                                  \
    TYPE(CLASS,  ZovIvidov::PeerNpAdv, "ZovIvidov::PeerNpAdv")                                      \
    TYPE(CLASS,  ZovIvidov::QsgmiiGlobalControl1, "ZovIvidov::QsgmiiGlobalControl1")                \
    TYPE(CLASS,  ZovIvidov::QsgmiiGlobalControl2, "ZovIvidov::QsgmiiGlobalControl2")
