// SPDX-License-Identifier: MIT
#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Target.h>

namespace phyreg {

namespace {

// The refusal is thrown again with the name as it was given, since the place alone would not show
// what was typed. A valid place may have no entry, which leaves that pointer null.
Target at(const Place& place, std::string_view name) {
    try {
        checkPlace(place);
    } catch (const Refused& e) {
        throw Refused(concat(e.what(), ": ", quote(name)));
    }
    return {place, entryAt(place)};
}

// One number of a place: a WORD; the place named in a refusal.
std::uint32_t number(std::string_view part, std::string_view what, std::string_view name) {
    if (part.empty()) throw Refused(concat("no ", what, " number: ", quote(name)));
    try {
        return parseWord(part);
    } catch (const Refused& e) {
        throw Refused(concat(e.what(), ": ", quote(name)));
    }
}

}  // namespace

// The target points at the entry and does not copy it, so the entry must outlive it.
Target targetOf(const Entry& entry) { return {Place(entry.page, entry.offset), &entry}; }

std::vector<Target> targetsNamed(std::string_view name) {
    if (!looksLikeNumber(name)) return {targetOf(placedEntry(name))};
    const std::size_t colon = name.find(':'), dot = name.find('.');
    // A colon decides first: a name with both marks is read as PAGE:OFFSET, and its dot is left to
    // the number parser.
    if (colon == std::string_view::npos && dot != std::string_view::npos) {
        // Caught here so that "1.0-3" gets this explanation and not a complaint about the number
        // "0-3".
        if (name.find('-') != std::string_view::npos) {
            throw Refused(concat("a run is of one page's registers, PAGE:FIRST-LAST; name a Clause 45 register "
                                 "alone: ",
                                 quote(name)));
        }
        return {at(Place::mmd(number(name.substr(0, dot), "device", name),
                              number(name.substr(dot + 1), "register", name)),
                   name)};
    }
    if (colon == std::string_view::npos) {
        throw Refused(concat("expected NAME, PAGE:OFFSET, PAGE:FIRST-LAST or DEV.REG: ", quote(name)));
    }
    const std::uint32_t page = number(name.substr(0, colon), "page", name);
    const std::string_view offsets = name.substr(colon + 1);
    const std::size_t dash = offsets.find('-');
    // Without a dash this takes all of `offsets`, and the run is that one register. "0:2-4" gives
    // three targets, and "0:4-" is refused for its empty last number.
    const std::uint32_t first = number(offsets.substr(0, dash), "register", name);
    const std::uint32_t last =
        dash == std::string_view::npos ? first : number(offsets.substr(dash + 1), "register", name);
    if (last < first) throw Refused(concat("a run of registers from ", decimal(first), " down to ", decimal(last),
                                           " is empty: ", quote(name)));
    std::vector<Target> targets;
    // Every offset is checked as its target is made, so one refused place refuses the whole run.
    for (std::uint32_t offset = first; offset <= last; ++offset) targets.push_back(at(Place(page, offset), name));
    return targets;
}

}  // namespace phyreg
