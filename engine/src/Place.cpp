// SPDX-License-Identifier: MIT
#include "Places.h"

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

namespace phyreg {

std::string Place::text() const {
    if (device) return concat(decimal(*device), ".", hex(offset, 4));
    return concat(decimal(page), ":", decimal(offset));
}

void checkPlace(const Place& place) {
    auto outside = [](std::string_view what, std::uint32_t n, std::string_view range) {
        throw Refused(concat(what, " ", n > 0xffff ? hex(n) : decimal(n), " is out of range (0 to ", range, ")"));
    };
    if (place.device) {
        if (*place.device > 31) outside("device", *place.device, "31");
        if (place.offset > 0xffff) outside("register", place.offset, "0xffff");
        return;
    }
    if (place.page > 255) outside("page", place.page, "255");
    if (place.offset > 31) outside("register", place.offset, "31");
}

namespace places {

Place checked(const Place& place, std::string_view name) {
    try {
        checkPlace(place);
    } catch (const Refused& e) {
        throw Refused(concat(e.what(), ": ", quote(name)));
    }
    return place;
}

std::uint32_t number(std::string_view part, std::string_view what, std::string_view name) {
    if (part.empty()) throw Refused(concat("no ", what, " number: ", quote(name)));
    try {
        return parseWord(part);
    } catch (const Refused& e) {
        throw Refused(concat(e.what(), ": ", quote(name)));
    }
}

Place clause45(std::string_view name, std::size_t dot) {
    return checked(Place::mmd(number(name.substr(0, dot), "device", name), number(name.substr(dot + 1), "register", name)),
                   name);
}

}  // namespace places

Place placeNamed(std::string_view text) {
    const std::size_t colon = text.find(':'), dot = text.find('.');
    if (looksLikeNumber(text) && colon == std::string_view::npos && dot != std::string_view::npos) {
        return places::clause45(text, dot);
    }
    if (!looksLikeNumber(text) || colon == std::string_view::npos || text.find('-') != std::string_view::npos) {
        throw Refused(concat("expected PAGE:OFFSET or DEV.REG: ", quote(text)));
    }
    return places::checked(Place(places::number(text.substr(0, colon), "page", text),
                                 places::number(text.substr(colon + 1), "register", text)),
                           text);
}

std::string_view deviceName(unsigned device) {
    switch (device) {
    case 1: return "PMA/PMD";
    case 2: return "WIS";
    case 3: return "PCS";
    case 4: return "PHY XS";
    case 5: return "DTE XS";
    case 6: return "TC";
    case 7: return "AN";
    case 29: return "Clause 22 extension";
    case 30: return "vendor 1";
    case 31: return "vendor 2";
    default: return {};
    }
}

}  // namespace phyreg
