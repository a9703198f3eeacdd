// SPDX-License-Identifier: MIT
// Going over the library's types (detail/AllTypes.h, from the rows of
// Types.def) in tests and fuzzers: every type, every register, every
// attribute of a type.
#pragma once

#include <ZovIvidov/detail/AllTypes.h>

#include <tuple>

namespace ZovTest {

using ZovIvidov::detail::AllRegisters;
using ZovIvidov::detail::AllTypes;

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
