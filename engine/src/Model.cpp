// SPDX-License-Identifier: MIT
#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Model.h>
#include <phyreg/Names.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>

#include <Qim/Exception.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <functional>
#include <map>
#include <set>

namespace phyreg {

bool Field::holds(std::uint32_t number) const noexcept {
    if (number > (mask >> lo)) return false;
    return enumerators.empty() || enumerator(number) != nullptr;
}

std::uint32_t Field::set(std::uint32_t word, std::uint32_t number) const {
    if (!holds(number)) Qim::throwRangeException(rangeMessage.c_str());
    return (word & ~mask) | (number << lo);
}

const Enumerator* Field::enumerator(std::uint32_t number) const noexcept {
    for (const Enumerator& e : enumerators)
        if (e.number == number) return &e;
    return nullptr;
}

const Enumerator* Field::enumerator(std::string_view name) const noexcept {
    for (const Enumerator& e : enumerators)
        if (e.name == name) return &e;
    return nullptr;
}

std::string_view Field::text(std::uint32_t number, char (&digits)[12]) const noexcept {
    if (number < texts.size()) return texts[number];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return {digits, static_cast<std::size_t>(end - digits)};
}

bool Field::sameLayout(const Field& o) const noexcept {
    return name == o.name && hi == o.hi && lo == o.lo && access == o.access && enumerators == o.enumerators;
}

const Place* Description::clause45() const noexcept {
    for (const Place& p : places)
        if (p.device) return &p;
    return nullptr;
}

std::uint32_t Description::namedBits() const noexcept {
    std::uint32_t bits = 0;
    for (const Field& f : fields) bits |= f.mask;
    return bits;
}

const Field* Description::field(std::string_view n) const noexcept {
    for (const Field& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const Computed* Description::computedNamed(std::string_view n) const noexcept {
    for (const Computed& c : computed)
        if (c.name == n) return &c;
    return nullptr;
}

std::vector<std::string_view> Description::attributeNames() const {
    std::vector<std::string_view> names{"value"};
    for (const Field& f : fields) names.push_back(f.name);
    for (const Computed& c : computed) names.push_back(c.name);
    return names;
}

std::string_view Description::attributeNamed(std::string_view name) const {
    const std::vector<std::string_view> names = attributeNames();
    if (std::find(names.begin(), names.end(), name) != names.end()) return name;
    const std::vector<std::string_view> matches = caselessMatches(name, names);
    return matches.size() == 1 ? matches.front() : name;
}

void Description::checkWord(std::uint32_t word) const {
    if (type != nullptr && places.empty()) {
        valueFromWord(*type, word);  // a word type of no place: as the type refuses it
        return;
    }
    if (word <= 0xffff) return;
    try {
        ZovIvidov::checkedRegisterWord(word);
    } catch (const Qim::RangeException& e) {
        std::throw_with_nested(Refused(concat(e.message().view(), " (PHY management registers are 16 bits)")));
    }
}

Model::Model(Parts parts) : parts_(std::move(parts)) { resolve(); }

namespace {

std::uint64_t key45(const Place& p) { return std::uint64_t{*p.device} << 32 | p.offset; }


}  // namespace

void Model::resolve() {
    for (Description& d : parts_.registers) d.model = this;
    for (Description& d : parts_.wordTypes) d.model = this;
    pageRegister_ = parts_.pageRegister;
    // Each layer in turn, from what it extends first to its own: a register
    // takes the place in the list of the first one it replaces, the others
    // it replaces left out.  Found by name and by place, not by a walk of
    // the list: a file may hold hundreds.
    std::vector<std::pair<const Description*, std::size_t>> ranked;  // a description and its layer; null: replaced
    std::unordered_map<std::string_view, std::size_t> nameAt;
    std::map<Place, std::size_t> placeAt;
    auto layer = [&](const Description& d, std::size_t rank) {
        std::optional<std::size_t> first;
        auto replace = [&](std::size_t i) {
            const Description* old = ranked[i].first;
            if (old == nullptr || old == &d) return;
            nameAt.erase(old->name);
            for (const Place& p : old->places) placeAt.erase(p);
            if (!first || i < *first) {
                if (first) ranked[*first] = {nullptr, 0};
                first = i;
            } else {
                ranked[i] = {nullptr, 0};
            }
        };
        if (const auto at = nameAt.find(d.name); at != nameAt.end()) replace(at->second);
        for (const Place& p : d.places) {
            if (const auto at = placeAt.find(p); at != placeAt.end()) replace(at->second);
        }
        const std::size_t i = first ? *first : ranked.size();
        if (first) ranked[i] = {&d, rank};
        else ranked.emplace_back(&d, rank);
        nameAt[d.name] = i;
        for (const Place& p : d.places) placeAt[p] = i;
    };
    std::vector<std::pair<const Description*, std::size_t>> types;
    // A register of a model that an earlier layer already holds (two that
    // extend one model: ieee802.3 under both) is that layer's to keep or
    // replace, not a later one's to bring back.
    std::set<const Model*> held;
    std::function<void(const Model&, std::set<const Model*>&)> hold = [&](const Model& m, std::set<const Model*>& into) {
        if (!into.insert(&m).second) return;
        for (const auto& base : m.parts_.bases) hold(*base, into);
    };
    for (std::size_t b = 0; b < parts_.bases.size(); ++b) {
        const Model& base = *parts_.bases[b];
        if (!parts_.pageRegister && base.pageRegister_) pageRegister_ = base.pageRegister_;
        for (const Description* d : base.registers_) {
            if (!held.contains(d->model)) layer(*d, b);
        }
        for (const Description* d : base.wordTypes_) {
            if (!held.contains(d->model)) types.emplace_back(d, b);
        }
        hold(base, held);
    }
    for (const Description& d : parts_.registers) layer(d, parts_.bases.size());
    for (const Description& d : parts_.wordTypes) types.emplace_back(&d, parts_.bases.size());
    std::erase_if(ranked, [](const auto& r) { return r.first == nullptr; });
    // In the order of their places: Clause 22 page by page, then Clause 45
    // device by device, whatever layer each comes from.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        const Place *pa = a.first->place(), *pb = b.first->place();
        if (pa == nullptr || pb == nullptr) return pa != nullptr && pb == nullptr;
        return *pa < *pb;
    });

    byPlace22_.assign(256 * 32, nullptr);
    std::vector<std::size_t> rank22(256 * 32, 0);
    std::unordered_map<std::string_view, std::size_t> nameRank;
    std::unordered_map<std::uint64_t, std::size_t> rank45;
    // A name or place of a later layer wins; within a layer the first does.
    auto name = [&](std::string_view n, const Description* d, std::size_t rank) {
        if (n.empty()) return;
        const auto [at, added] = byName_.emplace(n, d);
        if (!added && rank > nameRank[n]) at->second = d;
        if (added || rank > nameRank[n]) nameRank[n] = rank;
    };
    auto names = [&](const Description* d, std::size_t rank) {
        name(d->name, d, rank);
        name(d->ieee, d, rank);
        for (const std::string& a : d->aliases) name(a, d, rank);
        name(d->typeName, d, rank);
        name(d->shortName, d, rank);
    };
    for (const auto& [d, rank] : ranked) {
        registers_.push_back(d);
        for (const Place& p : d->places) {
            if (p.device) {
                const auto [at, added] = byPlace45_.emplace(key45(p), d);
                if (!added && rank > rank45[key45(p)]) at->second = d;
                if (added || rank > rank45[key45(p)]) rank45[key45(p)] = rank;
            } else if (p.page < 256 && p.offset < 32) {
                const std::size_t i = p.page * 32 + p.offset;
                if (byPlace22_[i] == nullptr || rank > rank22[i]) byPlace22_[i] = d, rank22[i] = rank;
            }
        }
    }
    // Names of the later layers first, so that each wins; then the word types.
    std::vector<std::pair<const Description*, std::size_t>> byRank = ranked;
    std::stable_sort(byRank.begin(), byRank.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [d, rank] : byRank) names(d, rank);
    for (const auto& [d, rank] : types) {
        wordTypes_.push_back(d);
        names(d, rank);
    }
}

std::shared_ptr<const Model> Model::layered(std::vector<std::shared_ptr<const Model>> models) {
    if (models.size() == 1) return models.front();
    Parts parts;
    for (const auto& m : models) parts.name.append(parts.name.empty() ? "" : "+").append(m->name());
    parts.bases = std::move(models);
    return std::make_shared<const Model>(std::move(parts));
}

const Description* Model::named(std::string_view n) const noexcept {
    const auto at = byName_.find(n);
    return at == byName_.end() ? nullptr : at->second;
}

const Description* Model::at(const Place& p) const noexcept {
    if (p.device) {
        const auto at = byPlace45_.find(key45(p));
        return at == byPlace45_.end() ? nullptr : at->second;
    }
    if (p.page < 256 && p.offset < 32) return byPlace22_[p.page * 32 + p.offset];
    return nullptr;
}

std::vector<std::string_view> Model::names() const {
    std::vector<std::string_view> all;
    for (const auto& [n, d] : byName_) all.push_back(n);
    std::sort(all.begin(), all.end());
    return all;
}

namespace {

// "copperAdv (page 0, register 4)", "vendor (device 7, register 0x003c)".
std::string whereNamed(std::string_view name, const Description& d) {
    const Place* p = d.place();
    if (p == nullptr) return std::string(name);
    if (p->device) return concat(name, " (device ", decimal(*p->device), ", register ", hex(p->offset, 4), ")");
    return concat(name, " (page ", decimal(p->page), ", register ", decimal(p->offset), ")");
}

}  // namespace

TypeNamed typeNamed(const Model& model, std::string_view name) {
    const Description* d = model.named(name);
    if (d == nullptr && &model != &builtin()) d = builtin().named(name);  // the compiled family's types
    if (d != nullptr) {
        if (!d->modelled()) throw Refused(concat(whereNamed(name, *d), " has no modelled register type"));
        return {d, nullptr};
    }
    try {
        return {nullptr, &findType(name)};
    } catch (const UnknownName&) {
        std::vector<std::string_view> names;
        for (const QimType* t : libraryTypes()) names.push_back(acceptedName(t));
        for (const Description* r : builtin().registers()) {
            if (!r->ieee.empty()) names.push_back(r->ieee);
        }
        for (const Description* r : model.registers()) {
            if (r->model == &builtin()) continue;
            for (std::string_view n : {std::string_view(r->name), std::string_view(r->ieee)}) {
                if (!n.empty()) names.push_back(n);
            }
            for (const std::string& a : r->aliases) names.push_back(a);
        }
        // Letter case aside, the one type every such name names.
        std::optional<TypeNamed> one;
        for (const std::string_view n : caselessMatches(name, names)) {
            const TypeNamed t = typeNamed(model, n);
            if (one && (one->description != t.description || one->type != t.type)) {
                one.reset();
                break;
            }
            one = t;
        }
        if (one) return *one;
        if (&model == &builtin()) throw;
        // As findType says it, with the model's own names among the nearest.
        std::throw_with_nested(UnknownName(concat("unknown type: ", quote(name), didYouMean(name, names))));
    }
}

const Description& wordDescription(const Model& model, std::string_view name) {
    const TypeNamed named = typeNamed(model, name);
    if (named.description == nullptr) throw Refused(concat(named.type->fullName().string().view(), " has no value word"));
    return *named.description;
}

}  // namespace phyreg
