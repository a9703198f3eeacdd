// The library's types, from the rows of ZovIvidov/Types.def, for tests (and
// the fuzzers) that go over all of them: all 25 types in registration order,
// and the 15 register value types.
#pragma once

#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <tuple>

namespace ZovTest {

namespace rows {
template <class Void, class... T>
using TupleOf = std::tuple<T...>;
}  // namespace rows

using AllTypes = rows::TupleOf<void
#define ZOV_TYPE(scope, name, unit, kind, entry) , scope::name
#include <ZovIvidov/Types.def>
                               >;

#define ZOV_REGISTER_ROW_REGISTER(Type) , Type
#define ZOV_REGISTER_ROW_CLASS(Type)
#define ZOV_REGISTER_ROW_ENUM(Type)
using AllRegisters = rows::TupleOf<void
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_REGISTER_ROW_##kind(scope::name)
#include <ZovIvidov/Types.def>
                                   >;
#undef ZOV_REGISTER_ROW_REGISTER
#undef ZOV_REGISTER_ROW_CLASS
#undef ZOV_REGISTER_ROW_ENUM

// Calls f(R{}) for every register type R.
template <class F>
void forEachRegister(F&& f) {
    std::apply([&](auto... r) { (f(r), ...); }, AllRegisters{});
}

// Calls f.template operator()<T>() for every type T, in registration order.
template <class F>
void forEachType(F&& f) {
    [&]<class... T>(std::tuple<T...>*) { (f.template operator()<T>(), ...); }(static_cast<AllTypes*>(nullptr));
}

// Calls f(A{}) for every attribute descriptor A of T, in table order.
template <class T, class F>
void forEachAttribute(F&& f) {
    [&]<class... A>(ZovIvidov::detail::AttrList<A...>) { (f(A{}), ...); }(typename T::Attributes{});
}

}  // namespace ZovTest
