// SPDX-License-Identifier: MIT
// A unit's registration at load: every type registered under its full
// name, and the unit's introspection routine, which delivers the
// definitions of all its types once, and only while the reactor is active.
#pragma once

#include "registration/Definitions.h"

#include <Qim/IntrospectionReactor.h>
#include <Qim/QimType.h>

#include <cstddef>
#include <string_view>

namespace ZovIvidov {

// One entry of a unit: a type's full name, its accessor and its definitions.
struct UnitType {
    const char* fullName;
    ::Qim::QimType* (*accessor)();
    Definer define;  // its definitions; null for a nested enumeration
};

template <class T>
constexpr UnitType unitType(const char* fullName) noexcept {
    if constexpr (std::is_enum_v<T>) {
        if constexpr (detail::EnumInfo<T>::nested) return {fullName, &typeObjectOf<T>, nullptr};
        else return {fullName, &typeObjectOf<T>, &define<T>};
    } else {
        return {fullName, &typeObjectOf<T>, &define<T>};
    }
}

// Delivers a unit's definitions once, and only when the reactor is active.
// The flag is set before the type objects are fetched, so the accessors
// that run now find the routine done and create their objects.
template <std::size_t N>
[[gnu::cold]] void introspectUnit(bool& done, const char* nameSpace, const UnitType (&types)[N]) {
    if (done) return;
    ::Qim::Ptr<::Qim::IntrospectionReactor> reactor = ::Qim::IntrospectionReactor::global();
    if (!reactor->active()) return;
    done = true;
    // By full name; a unit has a couple of dozen types, so an insertion sort.
    const UnitType* sorted[N];
    for (std::size_t i = 0; i < N; ++i) {
        std::size_t at = i;
        for (; at != 0 && std::string_view(types[i].fullName) < std::string_view(sorted[at - 1]->fullName); --at)
            sorted[at] = sorted[at - 1];
        sorted[at] = &types[i];
    }
    for (const UnitType* t : sorted) t->accessor();
    reactor->handleNameSpace(::Qim::Name(nameSpace));
    for (const UnitType& t : types)
        if (t.define != nullptr) t.define(*reactor);
    reactor->handleScopeExit();
}

// Registers each type of a unit under its full name.
template <std::size_t N>
[[gnu::cold]] void registerUnit(const UnitType (&types)[N]) {
    for (const UnitType& t : types) {
        const ::Qim::Name fullName(t.fullName);
        ::Qim::QimType::typeNodeIs(t.accessor(), fullName);
    }
}

}  // namespace ZovIvidov
