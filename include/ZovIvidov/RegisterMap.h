// SPDX-License-Identifier: MIT
// The default register map as data: every entry of AlaskaAddresses with
// its place, its Clause 45 address, the register type that lives there and
// the name IEEE 802.3 gives it, for code that goes from a name or a place
// to a register without a table of its own.
//
//     const MapEntry* e = findMapEntry("BMSR");   // or "copperStatus", "CopperStatus"
//     // e->page 0, e->offset 1, e->layout == registerLayout("ZovIvidov::CopperStatus")
#pragma once

#include <ZovIvidov/Export.h>
#include <ZovIvidov/Layout.h>

#include <Qim/Types.h>

#include <span>
#include <string_view>

namespace ZovIvidov {

struct MapEntry {
    int id;                 // the entry's attribute id in AlaskaAddresses
    std::string_view name;  // "copperStatus1"
    unsigned page, offset;  // its default place, Clause22Address
    ::Qim::U32 cl45;        // the place's Clause 45 address, toCl45()
    std::string_view ieee;  // "BMSR"; empty for a register IEEE 802.3 does not define
    const RegisterLayout* layout;  // the register type that lives there; null for none
};

// The entries in table order.
ZOV_API std::span<const MapEntry> defaultRegisterMap() noexcept;
// The entry that a person names: the entry itself ("copperStatus1"), its
// IEEE name ("BMSR"), or the full or short name of the register type that
// lives there ("ZovIvidov::CopperStatus1", "CopperStatus1"); null for none.
ZOV_API const MapEntry* findMapEntry(std::string_view name) noexcept;
// The first entry at a place; null for none.
ZOV_API const MapEntry* mapEntryAt(unsigned page, unsigned offset) noexcept;
// The entry where a register type lives; null for none.
ZOV_API const MapEntry* mapEntryOf(const RegisterLayout& layout) noexcept;

}  // namespace ZovIvidov
