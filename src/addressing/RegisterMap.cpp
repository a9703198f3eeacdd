// SPDX-License-Identifier: MIT
// The default register map as data, made at compile time from the map's
// table, its IEEE names and the map entries of the rows of Types.def.
#include <ZovIvidov/RegisterMap.h>
#include <ZovIvidov/ZovIvidov.h>

#include <array>

namespace ZovIvidov {

namespace {

// The views point at string literals made by the macro below, so they stay valid for the whole
// program.
struct Named {
    std::string_view entry, name;
};

#define ZOV_IEEE_NAME(entry, ieee) Named{#entry, #ieee},
constexpr Named ieeeNames[] = {ZOV_ALASKA_IEEE_NAMES(ZOV_IEEE_NAME)};
#undef ZOV_IEEE_NAME

struct Placed {
    std::string_view entry;
    const RegisterLayout* layout;
};
// The kind column of a Types.def row picks one of these three macros by token pasting. Only
// register rows yield an element; class and enum rows expand to nothing.
#define ZOV_PLACED_REGISTER(scope, name, entry) Placed{#entry, &layoutOf<scope::name>()},
#define ZOV_PLACED_CLASS(scope, name, entry)
#define ZOV_PLACED_ENUM(scope, name, entry)
constexpr Placed placed[] = {
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_PLACED_##kind(scope, name, entry)
#include <ZovIvidov/Types.def>
};
#undef ZOV_PLACED_REGISTER
#undef ZOV_PLACED_CLASS
#undef ZOV_PLACED_ENUM

constexpr std::string_view ieeeNameOf(std::string_view entry) {
    for (const Named& n : ieeeNames)
        if (n.entry == entry) return n.name;
    // An entry without an IEEE name gets an empty view, which findMapEntry() has to allow for.
    return {};
}

constexpr const RegisterLayout* layoutAt(std::string_view entry) {
    for (const Placed& p : placed)
        if (p.entry == entry) return p.layout;
    // Null marks an entry without a register type, so users of MapEntry::layout must test it
    // first.
    return nullptr;
}

// Expands the attribute list of AlaskaAddresses into one MapEntry each, in list order, with
// addresses taken from a default-constructed map.
constexpr auto entries = []<class... A>(detail::AttrList<A...>) {
    constexpr AlaskaAddresses map;
    return std::array<MapEntry, sizeof...(A)>{MapEntry{A::id, A::name, A::get(map).page(), A::get(map).offset(),
                                                        A::get(map).toCl45(), ieeeNameOf(A::name),
                                                        layoutAt(A::name)}...};
}(AlaskaAddresses::Attributes{});

// Every IEEE name names an entry of the map (the units check the entries
// of Types.def).
constexpr bool named(std::string_view entry) {
    for (const MapEntry& e : entries)
        if (e.name == entry) return true;
    return false;
}
// Without this check a misspelt entry name would compile, and its IEEE name would silently be
// missing from the map.
static_assert([] {
    for (const Named& n : ieeeNames)
        if (!named(n.entry)) return false;
    return true;
}(), "ZOV_ALASKA_IEEE_NAMES names an entry that the map does not have");

}  // namespace

std::span<const MapEntry> defaultRegisterMap() noexcept { return entries; }

const MapEntry* findMapEntry(std::string_view name) noexcept {
    // An empty name would otherwise match the first entry that has no IEEE name.
    if (name.empty()) return nullptr;
    for (const MapEntry& e : entries)
        if (e.name == name || e.ieee == name) return &e;
    // A second pass, so that an entry or IEEE name anywhere in the map wins over a layout name.
    for (const MapEntry& e : entries) {
        if (e.layout != nullptr && (e.layout->fullName == name || e.layout->shortName == name)) return &e;
    }
    return nullptr;
}

const MapEntry* mapEntryAt(unsigned page, unsigned offset) noexcept {
    for (const MapEntry& e : entries)
        if (e.page == page && e.offset == offset) return &e;
    return nullptr;
}

const MapEntry* mapEntryOf(const RegisterLayout& layout) noexcept {
    // The full name is compared as well, so a different layout object with the same full name
    // still finds its entry.
    for (const MapEntry& e : entries)
        if (e.layout == &layout || (e.layout != nullptr && e.layout->fullName == layout.fullName)) return &e;
    return nullptr;
}

}  // namespace ZovIvidov
