// SPDX-License-Identifier: MIT
// The library's types, from the rows of ZovIvidov/Types.def, for code that
// goes over all of them: AllTypes, every type in registration order, and
// AllRegisters, the register value types, as type lists; typeRows, each
// row as it is written, as data.
#pragma once

#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <string_view>
#include <tuple>

namespace ZovIvidov::detail {

// The rows expand to `void, A, B...`; this drops the void.
template <class Void, class... T>
using TupleOf = std::tuple<T...>;

using AllTypes = TupleOf<void
#define ZOV_TYPE(scope, name, unit, kind, entry) , scope::name
#include <ZovIvidov/Types.def>
                         >;

#define ZOV_ALL_REGISTERS_REGISTER(Type) , Type
#define ZOV_ALL_REGISTERS_CLASS(Type)
#define ZOV_ALL_REGISTERS_ENUM(Type)
using AllRegisters = TupleOf<void
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_ALL_REGISTERS_##kind(scope::name)
#include <ZovIvidov/Types.def>
                             >;
#undef ZOV_ALL_REGISTERS_REGISTER
#undef ZOV_ALL_REGISTERS_CLASS
#undef ZOV_ALL_REGISTERS_ENUM

// A row of Types.def as written: "ZovIvidov::CopperStatus1", "CopperStatus1",
// "HalAlaska", "REGISTER", "copperStatus1" ("-" for a type of no entry).
struct TypeRow {
    std::string_view fullName, name, unit, kind, entry;
};

inline constexpr TypeRow typeRows[] = {
#define ZOV_TYPE(scope, name, unit, kind, entry) {#scope "::" #name, #name, #unit, #kind, #entry},
#include <ZovIvidov/Types.def>
};

// The row of a full name; null for none.
constexpr const TypeRow* typeRowOf(std::string_view fullName) noexcept {
    for (const TypeRow& r : typeRows)
        if (r.fullName == fullName) return &r;
    return nullptr;
}

}  // namespace ZovIvidov::detail
