// SPDX-License-Identifier: MIT
#include <phyreg/Map.h>

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Names.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>

#include <ZovIvidov/HalConstants.h>

#include <Qim/Exception.h>

#include <exception>

namespace phyreg {

// Keeps the register map as a list built once, and finds its entries by name, place or type. The
// list has the same order as the library's map, so an index in one serves in the other, and
// pointers to its entries stay good because it is not changed after it is built. The value
// functions at the end use the entry of a type to check a word's width before they make a value of
// it.
const std::vector<Entry>& defaultMap() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> list;
        for (const ZovIvidov::MapEntry& e : ZovIvidov::defaultRegisterMap()) {
            // An entry has a type only if it has a layout, which checkRegisterWord relies on.
            const QimType* type = e.layout ? QimType::typeNode(e.layout->fullName) : nullptr;
            list.push_back({e.id, std::string(e.name), e.page, e.offset, e.cl45, type, e.ieee, e.layout});
        }
        return list;
    }();
    return entries;
}

const Entry& placedEntry(std::string_view name) {
    if (name.empty()) throw Refused("an empty NAME names no register");
    if (const ZovIvidov::MapEntry* e = ZovIvidov::findMapEntry(name)) {
        // The distance of the found entry from the start of the library's map is its index here
        // too.
        return defaultMap()[static_cast<std::size_t>(e - ZovIvidov::defaultRegisterMap().data())];
    }
    const QimType* type = nullptr;
    try {
        type = &findType(name);
    } catch (const Refused&) {  // no type of that name either
    }
    if (type != nullptr) {
        // A type that sits at no entry falls through to the same error as an unknown name.
        if (const Entry* e = entryOf(*type)) return *e;
    }
    std::vector<std::string_view> names;
    for (const Entry& e : defaultMap()) {
        names.push_back(e.name);
        if (e.type != nullptr) names.push_back(acceptedName(e.type));
        if (!e.ieee.empty()) names.push_back(e.ieee);
    }
    throw UnknownName(concat("no register of the map is named ", quote(name), didYouMean(name, names)));
}

const Hal& halConstants() {
    static const Hal hal = [] {
        const ZovIvidov::HalConstants defaults;
        return Hal{defaults.pageOffset(), defaults.cl22To45DevType()};
    }();
    return hal;
}

const Entry* entryAt(std::uint32_t page, std::uint32_t offset) {
    // Every place of a Clause 22 PHY, 256 pages of 32 registers, looked up
    // at once; the first entry at a place counts.
    static const std::vector<const Entry*> places = [] {
        std::vector<const Entry*> byPlace(256 * 32);
        for (const Entry& e : defaultMap()) {
            if (e.page < 256 && e.offset < 32 && byPlace[e.page * 32 + e.offset] == nullptr) {
                // Page 3, register 17 goes to slot 3 * 32 + 17 = 113.
                byPlace[e.page * 32 + e.offset] = &e;
            }
        }
        return byPlace;
    }();
    if (page < 256 && offset < 32) return places[page * 32 + offset];
    // Places beyond the table are searched for one by one.
    for (const Entry& e : defaultMap()) {
        if (e.page == page && e.offset == offset) return &e;
    }
    return nullptr;
}

const Entry* entryAt(const Place& place) {
    if (!place.device) return entryAt(place.page, place.offset);
    constexpr std::uint32_t first = 0x8000;
    // The offset is compared before it is used below, as the unsigned subtraction would wrap for
    // anything under 0x8000.
    if (*place.device != halConstants().cl45Device || place.offset < first) return nullptr;
    // Pages follow each other in steps of 32 from 0x8000: offset 0x8071 is 113 past it, so page 3,
    // register 17.
    return entryAt((place.offset - first) / 32, (place.offset - first) % 32);
}

const Entry* entryOf(const QimType& type) {
    for (const Entry& e : defaultMap()) {
        if (e.type == &type) return &e;
    }
    return nullptr;
}

// Gives the library's message for a word that doesn't fit, and an empty string for one that does.
std::string tooWide(std::uint32_t word) {
    try {
        ZovIvidov::checkedRegisterWord(word);
    } catch (const Qim::RangeException& e) {
        return std::string(e.message().view());
    }
    return {};
}

void checkRegisterWord(const QimType& type, std::uint32_t word) {
    const Entry* entry = entryOf(type);
    // Types outside the map have no layout to check against, so their words pass.
    if (entry == nullptr) return;
    try {
        entry->layout->checkedWord(word);
    } catch (const Qim::RangeException& e) {
        std::throw_with_nested(Refused(concat(e.message().view(), " (PHY management registers are 16 bits)")));
    }
}

Ptr<GenericIf> valueFromWord(const QimType& type, std::uint32_t word) {
    checkRegisterWord(type, word);
    return fromWord(type, word);
}

Ptr<GenericIf> valueFromText(const QimType& type, std::string_view text) {
    // Numbers for a number form take the route with the width check; other text goes straight to
    // the library.
    if (isNumberForm(type) && looksLikeNumber(text)) return valueFromWord(type, parseWord(text));
    return fromText(type, text);
}

}  // namespace phyreg
