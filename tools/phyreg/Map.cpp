/*
 * Builds the default register map from the library's own default value and answers lookups in it
 * by name, place and type. The list is made on first use and never changed afterwards, so
 * references and pointers to its entries stay good for the rest of the run. Each entry joins what
 * the library's map says of a place with the register type and the IEEE name found for it. The
 * same map decides which types are held to 16 bits when a value is made from a word.
 */
#include "Map.h"

#include "Concat.h"
#include "Errors.h"
#include "Names.h"
#include "Number.h"
#include "Quote.h"

#include <unordered_map>

namespace phyreg {

namespace {

constexpr std::string_view mapTypeName = "ZovIvidov::AlaskaAddresses";

// The register each map entry places, by full name, from the rows of the
// library's list of types, which the library checks against its map.
struct Placed {
    std::string_view entry, type;
};
// Types.def is a list of ZOV_TYPE rows, and the row's kind picks one of these three macros. A
// REGISTER row becomes an initializer with the entry and the full type name as strings; CLASS and
// ENUM rows expand to nothing.
#define PHYREG_PLACED_REGISTER(scope, name, entry) {#entry, #scope "::" #name},
#define PHYREG_PLACED_CLASS(scope, name, entry)
#define PHYREG_PLACED_ENUM(scope, name, entry)
constexpr Placed placed[] = {
#define ZOV_TYPE(scope, name, unit, kind, entry) PHYREG_PLACED_##kind(scope, name, entry)
#include <ZovIvidov/Types.def>
};

// The register type that lives at the entry, or null.
const QimType* registerOf(std::string_view entry) {
    for (const Placed& p : placed) {
        if (p.entry != entry) continue;
        const QimType* type = QimType::typeNode(p.type);
        // The first row for the entry decides. A type the framework does not know, or one without
        // a number form, counts as no register.
        return type != nullptr && isNumberForm(*type) ? type : nullptr;
    }
    return nullptr;
}

std::uint32_t numberNamed(const Ptr<GenericIf>& value, std::string_view name) {
    // An attribute without text becomes "", which parseWord refuses, so a missing number is not
    // taken for 0.
    return parseWord(textOf(readAttribute(value, attributeNamed(value, name))).value_or(""));
}

std::string_view ieeeNameAt(std::uint32_t page, std::uint32_t offset) {
    for (const IeeeName& n : ieeeNames()) {
        // IEEE names hold on page 0 alone: offset 1 is BMSR there and has no name on another page.
        if (page == 0 && n.offset == offset) return n.name;
    }
    return {};
}

// The default value of the library's type `name`, from its text factory.
Ptr<GenericIf> defaultValue(std::string_view name) {
    const QimType* type = QimType::typeNode(name);
    if (type == nullptr) throw Refused(concat("unknown type: ", name));
    return fromText(*type, concat("Value('", name, "', ** {})"));
}

// Both halves keep their full 32 bits, so two places cannot share a key: page 3, offset 16 gives
// 0x300000010.
std::uint64_t placeKey(std::uint32_t page, std::uint32_t offset) { return std::uint64_t{page} << 32 | offset; }

}  // namespace

// The default map, read once: its type's default value from the text
// factory, each entry a page and offset and its Clause 45 address.
const std::vector<Entry>& defaultMap() {
    static const std::vector<Entry> entries = [] {
        const Ptr<GenericIf> value = defaultValue(mapTypeName);
        std::vector<Entry> list;
        for (const Ptr<QimAttr>& a : value->type()->attributes()) {
            // Other kinds of members are not places in the map.
            if (kindOf(*a) != Kind::attribute) continue;
            const Ptr<GenericIf> address = readAttribute(value, *a);
            const std::uint32_t page = numberNamed(address, "page"), offset = numberNamed(address, "offset");
            list.push_back({a->id(), a->name().charPtr(), page, offset, numberNamed(address, "toCl45"),
                            registerOf(a->name().string().view()), ieeeNameAt(page, offset)});
        }
        return list;
    }();
    return entries;
}

const Entry& placedEntry(std::string_view name) {
    // Needed because entries without an IEEE name hold an empty one, which an empty name would
    // match in the loop below.
    if (name.empty()) throw Refused("an empty NAME names no register");
    for (const Entry& e : defaultMap()) {
        // Entry and IEEE names are tried before type names, so they win if a name could mean both.
        if (e.name == name || e.ieee == name) return e;
    }
    const QimType* type = nullptr;
    try {
        type = &findType(name);
    } catch (const Refused&) {  // no type of that name either
    }
    for (const Entry& e : defaultMap()) {
        // A type placed at several entries gives the first of them in map order.
        if (type != nullptr && e.type == type) return e;
    }
    throw Refused(concat("no register of the map is named ", quote(name)));
}

const Hal& halConstants() {
    // Read once, on the first call, from the default value's text like the map itself.
    static const Hal hal = [] {
        const Ptr<GenericIf> value = defaultValue("ZovIvidov::HalConstants");
        return Hal{numberNamed(value, "pageOffset"), numberNamed(value, "cl22To45DevType")};
    }();
    return hal;
}

const Entry* entryAt(std::uint32_t page, std::uint32_t offset) {
    static const std::unordered_map<std::uint64_t, const Entry*> places = [] {
        std::unordered_map<std::uint64_t, const Entry*> byPlace;
        // emplace leaves an existing key alone, so where entries share a place the earlier one is
        // found.
        for (const Entry& e : defaultMap()) byPlace.emplace(placeKey(e.page, e.offset), &e);  // the first one counts
        return byPlace;
    }();
    const auto at = places.find(placeKey(page, offset));
    return at == places.end() ? nullptr : at->second;
}

bool isRegister(const QimType& type) {
    for (const Entry& e : defaultMap()) {
        // Types are compared by address, which relies on there being one node per type.
        if (e.type == &type) return true;
    }
    return false;
}

std::string tooWide(std::uint32_t word) { return concat("register word ", hex(word), " is wider than 16 bits"); }

void checkRegisterWord(const QimType& type, std::uint32_t word) {
    // For a type the map places, 0xffff passes and 0x10000 is refused; other types take the full
    // 32 bits.
    if (word > 0xffff && isRegister(type)) {
        throw Refused(concat(tooWide(word), " (PHY management registers are 16 bits)"));
    }
}

Ptr<GenericIf> valueFromWord(const QimType& type, std::uint32_t word) {
    checkRegisterWord(type, word);
    return fromWord(type, word);
}

Ptr<GenericIf> valueFromText(const QimType& type, std::string_view text) {
    // A text starting with a digit is read as a number or refused; it does not fall back to the
    // text factory.
    if (isNumberForm(type) && looksLikeNumber(text)) return valueFromWord(type, parseWord(text));
    return fromText(type, text);
}

const std::vector<IeeeName>& ieeeNames() {
    static const std::vector<IeeeName> names = {
        {"BMCR", 0}, {"BMSR", 1}, {"ADVERTISE", 4}, {"LPA", 5}, {"CTRL1000", 9}, {"STAT1000", 10},
    };
    return names;
}

std::string_view ieeeNameOf(const QimType& type) {
    for (const Entry& e : defaultMap()) {
        // Entries of this type without an IEEE name are passed over, as a later one may have it.
        if (e.type == &type && !e.ieee.empty()) return e.ieee;
    }
    return {};
}

}  // namespace phyreg
