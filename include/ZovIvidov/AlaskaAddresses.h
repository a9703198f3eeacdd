// SPDX-License-Identifier: MIT
// AlaskaAddresses: the register map, where each modelled register lives by
// default.  The register type at an entry is the one whose row of
// Types.def names the entry.  Entries can be overridden one by one; nothing
// is checked (duplicates, ranges, the page register's page).
#pragma once

#include <ZovIvidov/Clause22Address.h>

// The table, one row per attribute: a STORED row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_ALASKA_ADDRESSES(ROW)                                                        \
    /*   kind    id  attribute                type             default (page, offset) */ \
    ROW(STORED,   2, copperControl,           Clause22Address, (Clause22Address(0, 0)))  \
    ROW(STORED,   3, copperStatus,            Clause22Address, (Clause22Address(0, 1)))  \
    ROW(STORED,   4, copperAdv,               Clause22Address, (Clause22Address(0, 4)))  \
    ROW(STORED,   5, peerBaseAdv,             Clause22Address, (Clause22Address(0, 5)))  \
    ROW(STORED,   6, peerNpAdv,               Clause22Address, (Clause22Address(0, 8)))  \
    ROW(STORED,   7, control1000BaseT,        Clause22Address, (Clause22Address(0, 9)))  \
    ROW(STORED,   8, status1000BaseT,         Clause22Address, (Clause22Address(0, 10))) \
    ROW(STORED,   9, copperStatus1,           Clause22Address, (Clause22Address(0, 17))) \
    ROW(STORED,  10, copperInterruptMask,     Clause22Address, (Clause22Address(0, 18))) \
    ROW(STORED,  11, pageReg,                 Clause22Address, (Clause22Address(0, 22))) \
    ROW(STORED,  12, globalIntReg,            Clause22Address, (Clause22Address(0, 23))) \
    ROW(STORED,  13, macStatus,               Clause22Address, (Clause22Address(2, 19))) \
    ROW(STORED,  14, macSpecificControl2,     Clause22Address, (Clause22Address(2, 21))) \
    ROW(STORED,  15, qsgmiiControl,           Clause22Address, (Clause22Address(4, 0)))  \
    ROW(STORED,  16, qsgmiiStatus,            Clause22Address, (Clause22Address(4, 1)))  \
    ROW(STORED,  17, qsgmiiSpecificControl1,  Clause22Address, (Clause22Address(4, 16))) \
    ROW(STORED,  18, qsgmiiSpecificStatus,    Clause22Address, (Clause22Address(4, 17))) \
    ROW(STORED,  19, qsgmiiGlobalControl1,    Clause22Address, (Clause22Address(4, 26))) \
    ROW(STORED,  20, qsgmiiGlobalControl2,    Clause22Address, (Clause22Address(4, 27))) \
    ROW(STORED,  21, temperature,             Clause22Address, (Clause22Address(6, 27)))

// The names that IEEE 802.3 Clause 22 gives the registers of the map that
// it defines (registers 0 to 15 of page 0), as <linux/mii.h> and the
// common tools spell them; published with the map (RegisterMap.h).
#define ZOV_ALASKA_IEEE_NAMES(NAME) \
    /*   entry             IEEE name */  \
    NAME(copperControl,    BMCR)        \
    NAME(copperStatus,     BMSR)        \
    NAME(copperAdv,        ADVERTISE)   \
    NAME(peerBaseAdv,      LPA)         \
    NAME(control1000BaseT, CTRL1000)    \
    NAME(status1000BaseT,  STAT1000)

namespace ZovIvidov {

class AlaskaAddresses : public detail::EqualByData<AlaskaAddresses> {
public:
    ZOV_VALUE_CLASS(ZovIvidov, AlaskaAddresses, ZOV_ALASKA_ADDRESSES, constructor)
};

ZOV_CHECK_LAYOUT(AlaskaAddresses, 0)

}  // namespace ZovIvidov
