// The library's types as type lists, from the rows of ZovIvidov/Types.def,
// for code that goes over all of them: AllTypes, all 25 in registration
// order, and AllRegisters, the 15 register value types.
#pragma once

#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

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

}  // namespace ZovIvidov::detail
