// SPDX-License-Identifier: MIT
#include <phyreg/Names.h>

#include "Memo.h"

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Model.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>

namespace phyreg {

namespace {

// `full` is `tail`, or ends in "::" and `tail`.
bool namedBy(std::string_view full, std::string_view tail) {
    if (full == tail) return true;
    // The size test guarantees two characters before the tail, so the subtraction can't wrap.
    // "Speed" names "CopperStatus1::Speed", but not a type whose last part merely ends in those
    // letters.
    return full.size() > tail.size() + 1 && full.ends_with(tail) &&
           full.substr(full.size() - tail.size() - 2, 2) == "::";
}

std::vector<QimType*> typesNamed(const std::vector<QimType*>& types, std::string_view name) {
    std::vector<QimType*> matches;
    for (QimType* type : types) {
        if (namedBy(type->fullName().string().view(), name)) matches.push_back(type);
    }
    return matches;
}

// The type of the compiled family's register whose IEEE name is `name`;
// refused for one of no type ("ADVERTISE (page 0, register 4) has no
// modelled register type").
const QimType* ieeeType(std::string_view name) {
    for (const Description* d : builtin().registers()) {
        if (d->ieee.empty() || d->ieee != name) continue;
        if (d->type == nullptr) wordDescription(builtin(), name);  // refused: a word alone
        return d->type;
    }
    return nullptr;
}

[[noreturn]] void ambiguous(std::string_view name, const std::vector<QimType*>& matches) {
    std::string message = concat("ambiguous type: ", quote(name), " (");
    for (std::size_t i = 0; i < matches.size(); ++i) {
        message.append(i ? ", " : "").append(matches[i]->fullName().string().view());
    }
    throw Refused(message.append(")"));
}

}  // namespace

const QimType& findType(std::string_view name) {
    if (const QimType* type = QimType::typeNode(name); type != nullptr && !name.starts_with("Qim::")) return *type;
    if (const QimType* type = ieeeType(name)) return *type;
    const std::vector<QimType*> matches = typesNamed(libraryTypes(), name);
    if (matches.size() == 1) return *matches.front();
    if (!matches.empty()) ambiguous(name, matches);
    const std::vector<QimType*> framework = typesNamed(frameworkTypes(), name);
    if (!framework.empty()) {
        throw Refused(concat(quote(name), " is a framework type (", framework.front()->fullName().string().view(),
                             "), not a register type"));
    }
    std::vector<std::string_view> names;
    for (const QimType* type : libraryTypes()) names.push_back(acceptedName(type));
    for (const Description* d : builtin().registers()) {
        if (!d->ieee.empty()) names.push_back(d->ieee);
    }
    throw UnknownName(concat("unknown type: ", quote(name), didYouMean(name, names)));
}

const QimType& numberFormType(std::string_view name) {
    const QimType& type = findType(name);
    // Types without a value attribute can't be made from a word or read back as one.
    if (!isNumberForm(type)) throw Refused(concat(type.fullName().string().view(), " has no value word"));
    return type;
}

const std::string& acceptedName(const QimType* type) {
    static const std::string none = "-";  // built whole at first use: the language makes that thread-safe
    // Filled under the table's lock (Memo.h), a type at a time: the
    // messages of every thread reach it, and the framework registers its
    // types as they are first used, so no table is whole at any one time.
    static Memo<const QimType*, std::string> known;
    if (type == nullptr) return none;
    return known(type, [type] {
        const std::string_view full = type->fullName().string().view();
        std::string_view name = full.starts_with("Qim::") ? type->shortName().string().view() : full;
        const std::vector<QimType*> types = libraryTypes();
        // Tails from the shortest: "Speed", "CopperStatus1::Speed", ...
        for (std::size_t from = full.size(); name == full && from > 0;) {
            from = full.rfind("::", from - 1);
            if (from == full.npos) break;
            if (typesNamed(types, full.substr(from + 2)).size() == 1) name = full.substr(from + 2);
        }
        return std::string(name);
    });
}

}  // namespace phyreg
