// SPDX-License-Identifier: MIT
// The layouts the library hands out at run time (registerLayouts(), the
// map's entries): those of Layout.h, made once at first use from a packed
// copy of them (generic/PackedText.h), so that a load relocates none of
// their pointers.
#pragma once

#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/Layout.h>
#include <ZovIvidov/ZovIvidov.h>

#include <cstddef>
#include <span>
#include <type_traits>

namespace ZovIvidov::laid {

template <class... T>
struct Types {};

template <class... T, class... U>
constexpr Types<T..., U...> operator+(Types<T...>, Types<U...>) noexcept {
    return {};
}

template <class T>
using IfLaid = std::conditional_t<requires { T::qimWordBits; }, Types<T>, Types<>>;

// Every type with a layout, in row order; and the PHY's registers.
#define ZOV_LAID_REGISTER(scope, name) +Types<scope::name>{}
#define ZOV_LAID_CLASS(scope, name) +IfLaid<scope::name>{}
#define ZOV_LAID_ENUM(scope, name)
using All = decltype(Types<>{}
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_LAID_##kind(scope, name)
#include <ZovIvidov/Types.def>
);
#undef ZOV_LAID_CLASS
#define ZOV_LAID_CLASS(scope, name)
using Registers = decltype(Types<>{}
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_LAID_##kind(scope, name)
#include <ZovIvidov/Types.def>
);
#undef ZOV_LAID_REGISTER
#undef ZOV_LAID_CLASS
#undef ZOV_LAID_ENUM

inline constexpr std::size_t none = ~std::size_t{0};

// T's place in `All`, or `none`.
template <class T, class... U>
constexpr std::size_t indexIn(Types<U...>) noexcept {
    std::size_t i = 0;
    const bool found = ((std::is_same_v<T, U> ? true : (++i, false)) || ...);
    return found ? i : none;
}
template <class T>
inline constexpr std::size_t indexOf = indexIn<T>(All{});

// The layout of each type of `All`, in its order.
std::span<const RegisterLayout> layouts() noexcept;

}  // namespace ZovIvidov::laid
