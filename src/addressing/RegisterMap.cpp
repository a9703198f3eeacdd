// SPDX-License-Identifier: MIT
// The default register map as data, made at compile time from the map's
// table, its IEEE names and the map entries of the rows of Types.def,
// kept packed and made whole at first use (registers/LaidOut.h).
#include <ZovIvidov/RegisterMap.h>
#include <ZovIvidov/ZovIvidov.h>

#include "generic/MadeOnce.h"
#include "generic/PackedText.h"
#include "registers/LaidOut.h"

#include <array>
#include <atomic>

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
    std::size_t layout;  // its place in laid::All
};
#define ZOV_PLACED_REGISTER(scope, name, entry) Placed{#entry, laid::indexOf<scope::name>},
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

constexpr std::size_t layoutAt(std::string_view entry) {
    for (const Placed& p : placed)
        if (p.entry == entry) return p.layout;
    return laid::none;
}

// An entry as the run time hands it out, but for its layout: its place in
// laid::All, or laid::none.
struct Entry {
    int id;
    std::string_view name;
    unsigned page, offset;
    ::Qim::U32 cl45;
    std::string_view ieee;
    std::size_t layout;
};

constexpr auto entries = []<class... A>(detail::AttrList<A...>) {
    constexpr AlaskaAddresses map;
    return std::array<Entry, sizeof...(A)>{Entry{A::id, A::name, A::get(map).page(), A::get(map).offset(),
                                                 A::get(map).toCl45(), ieeeNameOf(A::name), layoutAt(A::name)}...};
}(AlaskaAddresses::Attributes{});

// Every IEEE name names an entry of the map (the units check the entries
// of Types.def).
constexpr bool named(std::string_view entry) {
    for (const Entry& e : entries)
        if (e.name == entry) return true;
    return false;
}
static_assert([] {
    for (const Named& n : ieeeNames)
        if (!named(n.entry)) return false;
    return true;
}(), "ZOV_ALASKA_IEEE_NAMES names an entry that the map does not have");

// The entries packed (PackedText.h), and made whole at first use.
struct PackedEntry {
    int id;
    TextRef name;
    unsigned page, offset;
    ::Qim::U32 cl45;
    TextRef ieee;
    std::size_t layout;
};

template <class Text>
struct Packed {
    Text text;
    std::array<PackedEntry, entries.size()> packedEntries{};
};

template <class Text>
constexpr Packed<Text> pack() noexcept {
    Packed<Text> p{};
    std::size_t i = 0;
    for (const Entry& e : entries)
        p.packedEntries[i++] = {e.id, p.text.add(e.name), e.page, e.offset, e.cl45, p.text.add(e.ieee), e.layout};
    return p;
}

constexpr std::size_t textSize = pack<TextCount>().text.used;
constexpr Packed<PackedText<textSize>> packed = pack<PackedText<textSize>>();

// Made once, at first use, and never released.
std::span<const MapEntry> made() noexcept {
    using Whole = std::array<MapEntry, entries.size()>;
    static constinit std::atomic<const Whole*> whole{nullptr};
    return madeOnce(whole, [] {
        auto* w = new Whole;
        const std::span<const RegisterLayout> layouts = laid::layouts();
        for (std::size_t i = 0; i < w->size(); ++i) {
            const PackedEntry& e = packed.packedEntries[i];
            (*w)[i] = {e.id,   packed.text[e.name], e.page, e.offset, e.cl45, packed.text[e.ieee],
                       e.layout == laid::none ? nullptr : &layouts[e.layout]};
        }
        return w;
    });
}

}  // namespace

std::span<const MapEntry> defaultRegisterMap() noexcept { return made(); }

const MapEntry* findMapEntry(std::string_view name) noexcept {
    if (name.empty()) return nullptr;
    for (const MapEntry& e : made())
        if (e.name == name || e.ieee == name) return &e;
    for (const MapEntry& e : made()) {
        if (e.layout != nullptr && (e.layout->fullName == name || e.layout->shortName == name)) return &e;
    }
    return nullptr;
}

const MapEntry* mapEntryAt(unsigned page, unsigned offset) noexcept {
    for (const MapEntry& e : made())
        if (e.page == page && e.offset == offset) return &e;
    return nullptr;
}

const MapEntry* mapEntryOf(const RegisterLayout& layout) noexcept {
    for (const MapEntry& e : made())
        if (e.layout == &layout || (e.layout != nullptr && e.layout->fullName == layout.fullName)) return &e;
    return nullptr;
}

}  // namespace ZovIvidov
