// SPDX-License-Identifier: MIT
#include <phyreg/Diff.h>

#include <set>

namespace phyreg {

std::vector<Difference> diff(const LoadedDump& a, const LoadedDump& b, const Model& modelOfA, const Model& modelOfB) {
    Decoder decodeA(modelOfA), decodeB(modelOfB);
    std::set<Place> places;
    for (const auto& [place, word] : a.words) places.insert(place);
    for (const auto& [place, word] : b.words) places.insert(place);
    std::vector<Difference> differences;
    for (const Place& place : places) {
        const LoadedDump::Word *old = a.at(place), *now = b.at(place);
        if (old != nullptr && now != nullptr && old->word == now->word) continue;
        Difference& d = differences.emplace_back(Difference{place, {}, {}, {}});
        if (old != nullptr) d.old = decodeA.decode(place, old->word);
        if (now != nullptr) d.now = decodeB.decode(place, now->word);
        if (d.old && d.now) d.changed = changedFields(*d.old, *d.now);
    }
    return differences;
}

std::vector<std::size_t> changedFields(const Record& old, const Record& now) {
    std::vector<std::size_t> changed;
    if (old.description != now.description || old.failed() || now.failed()) return changed;
    for (std::size_t i = 0; i < old.fields.size(); ++i) {
        if (old.fields[i].number != now.fields[i].number) changed.push_back(i);
    }
    return changed;
}

}  // namespace phyreg
