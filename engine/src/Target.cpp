// SPDX-License-Identifier: MIT
#include "Places.h"

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>
#include <phyreg/Target.h>

namespace phyreg {

namespace {

// The register of the model at `place`, refused on a page a model without
// pages lacks.
Target at(const Model& model, const Place& place, std::string_view name) {
    const Place checked = places::checked(place, name);
    if (!checked.device && checked.page != 0 && !model.paged()) {
        throw Refused(concat("page ", decimal(checked.page), " is not a page of model ", model.name(),
                             ", which has no page register: ", quote(name)));
    }
    return {checked, model.at(checked)};
}

// The register a name names; refused with the nearest names of the model's
// registers.
Target named(const Model& model, std::string_view name) {
    if (name.empty()) throw Refused("an empty NAME names no register");
    if (const Description* d = model.named(name); d != nullptr && d->place() != nullptr) return targetOf(*d);
    std::vector<std::string_view> names;
    for (const Description* d : model.registers()) {
        names.push_back(d->name);
        if (!d->shortName.empty() && d->shortName != d->name) names.push_back(d->shortName);
        if (!d->ieee.empty()) names.push_back(d->ieee);
        for (const std::string& a : d->aliases) names.push_back(a);
    }
    // Letter case aside, the one register every such name names.
    const Description* one = nullptr;
    for (const std::string_view n : caselessMatches(name, names)) {
        const Description* d = model.named(n);
        if (d == nullptr || d->place() == nullptr || (one != nullptr && one != d)) {
            one = nullptr;
            break;
        }
        one = d;
    }
    if (one != nullptr) return targetOf(*one);
    throw UnknownName(concat("no register of the map is named ", quote(name), didYouMean(name, names)));
}

}  // namespace

Target targetOf(const Description& d) { return {*d.place(), &d}; }

std::vector<Target> everyRegister(const Model& model) {
    std::vector<Target> targets;
    for (const Description* d : model.registers()) {
        if (d->place() != nullptr) targets.push_back(targetOf(*d));
    }
    return targets;
}

std::vector<Target> targetsNamed(const Model& model, std::string_view name) {
    if (!looksLikeNumber(name)) return {named(model, name)};
    const std::size_t colon = name.find(':'), dot = name.find('.');
    if (colon == std::string_view::npos && dot != std::string_view::npos) {
        if (name.find('-') != std::string_view::npos) {
            throw Refused(concat("a run is of one page's registers, PAGE:FIRST-LAST; name a Clause 45 register "
                                 "alone: ",
                                 quote(name)));
        }
        return {at(model, places::clause45(name, dot), name)};
    }
    if (colon == std::string_view::npos) {
        throw Refused(concat("expected NAME, PAGE:OFFSET, PAGE:FIRST-LAST or DEV.REG: ", quote(name)));
    }
    const std::uint32_t page = places::number(name.substr(0, colon), "page", name);
    const std::string_view offsets = name.substr(colon + 1);
    const std::size_t dash = offsets.find('-');
    const std::uint32_t first = places::number(offsets.substr(0, dash), "register", name);
    const std::uint32_t last =
        dash == std::string_view::npos ? first : places::number(offsets.substr(dash + 1), "register", name);
    if (last < first) throw Refused(concat("a run of registers from ", decimal(first), " down to ", decimal(last),
                                           " is empty: ", quote(name)));
    std::vector<Target> targets;
    for (std::uint32_t offset = first; offset <= last; ++offset) targets.push_back(at(model, Place(page, offset), name));
    return targets;
}

}  // namespace phyreg
