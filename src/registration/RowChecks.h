// SPDX-License-Identifier: MIT
// The checks of a row of ZovIvidov/Types.def, each a static_assert that
// names the row: the full name is the type's own, and the map entry follows
// the rule written at the top of Types.def (a register names an entry that
// AlaskaAddresses has and no other register names; every other row names
// none).  The unit files check their rows with ZOV_ROW_CHECKS.
#pragma once

#include <ZovIvidov/AlaskaAddresses.h>
#include <ZovIvidov/detail/AllTypes.h>
#include <ZovIvidov/detail/TypeObjectOf.h>

#include <string_view>

namespace ZovIvidov::detail {

template <class... A>
constexpr bool isEntryOf(AttrList<A...>, std::string_view entry) noexcept {
    return ((std::string_view(A::name) == entry) || ...);
}

// AlaskaAddresses has an entry of this name.
constexpr bool isMapEntry(std::string_view entry) noexcept {
    return isEntryOf(AlaskaAddresses::Attributes{}, entry);
}

// No REGISTER row but that of fullName names this entry.
constexpr bool entryIsOnlyOf(std::string_view entry, std::string_view fullName) noexcept {
    for (const TypeRow& r : typeRows)
        if (r.kind == "REGISTER" && r.entry == entry && r.fullName != fullName) return false;
    return true;
}

}  // namespace ZovIvidov::detail

#define ZOV_ROW_CHECKS(scope, name, kind, entry) \
    ZOV_NAME_CHECK(scope, name) ZOV_ENTRY_CHECK_##kind(#scope "::" #name, #entry)

#define ZOV_NAME_CHECK(scope, name)                                                                        \
    static_assert(std::string_view(#scope "::" #name) == ::ZovIvidov::detail::fullNameOf<scope::name>(), \
                  "Types.def: " #scope "::" #name " is not the full name the type gives itself");

// `type` and `entry` as text: "ZovIvidov::CopperControl", "copperControl".
#define ZOV_ENTRY_CHECK_REGISTER(type, entry)                                                                    \
    static_assert(::ZovIvidov::detail::isMapEntry(entry),                                                        \
                  "Types.def: the register " type " names the map entry " entry                                  \
                  ", which AlaskaAddresses does not have: add it to ZOV_ALASKA_ADDRESSES or name another");      \
    static_assert(!::ZovIvidov::detail::isMapEntry(entry) || ::ZovIvidov::detail::entryIsOnlyOf(entry, type), \
                  "Types.def: the register " type " names the map entry " entry ", which another register names");
#define ZOV_ENTRY_CHECK_NONE(type, entry)         \
    static_assert(std::string_view(entry) == "-", \
                  "Types.def: " type " is no register and names no map entry: write - in its row");
#define ZOV_ENTRY_CHECK_CLASS ZOV_ENTRY_CHECK_NONE
#define ZOV_ENTRY_CHECK_ENUM ZOV_ENTRY_CHECK_NONE
