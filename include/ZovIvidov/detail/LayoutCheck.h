// SPDX-License-Identifier: MIT
// The layout rules of an attribute table, one build-time check per rule and
// row, each naming both:
//   - ids increase from 2 in row order;
//   - a field lies inside the register (bits 15..0 for a PHY register);
//   - a field is exactly as wide as its type;
//   - a field's bits are taken by no earlier field;
//   - a field has an access kind (RW, RO, LH, LL, RC, SC).
// ZOV_VALUE_CLASS gives each class type the member template LayoutCheck, a
// static_assert per rule and row; ZOV_CHECK_LAYOUT(Self, bits), at namespace
// scope after the class (and after the traits of any enumeration its fields
// use: a field's width needs them), instantiates it.
#pragma once

#include <ZovIvidov/detail/Rows.h>

#include <Qim/Types.h>

#include <cstddef>

namespace ZovIvidov::detail {

template <class A, class... B>
constexpr bool idFollows(AttrList<B...> list) noexcept {
    constexpr int ids[] = {0, B::id...};
    const std::size_t at = indexOf<A>(list) + 1;
    return A::id >= 2 && (at == 1 || ids[at - 1] < A::id);
}

template <class A>
constexpr bool fieldInside(unsigned registerBits) noexcept {
    return A::hi < registerBits;
}

template <class A>
constexpr bool fieldAsWideAsType() noexcept {
    return A::width == FieldWidth<typename A::Type>::value;
}

template <class A, class... B>
constexpr bool fieldBitsFree(AttrList<B...> list) noexcept {
    const std::size_t at = indexOf<A>(list);
    std::size_t i = 0;
    ::Qim::U32 taken = 0;
    auto add = [&](auto b) {
        using D = decltype(b);
        if constexpr (isField<D>) {
            if (i < at) taken |= D::placed;
        }
        ++i;
    };
    (add(B{}), ...);
    return (taken & A::placed) == 0;
}

}  // namespace ZovIvidov::detail

#define ZOV_CHECK_ROW(kind, ...) ZOV_ROW_SELECT(ZOV_CHECK_, kind, ZOV_ROW_NOTHING)(kind, __VA_ARGS__)
#define ZOV_CHECK_ID(kind, id, attr, ...)                                                              \
    static_assert(::ZovIvidov::detail::idFollows<typename Checked::Attr::attr>(typename Checked::Attributes{}), \
                  "row `" #attr "`: attribute ids must increase from 2 in row order");
#define ZOV_CHECK_WORD ZOV_CHECK_ID
#define ZOV_CHECK_STORED ZOV_CHECK_ID
#define ZOV_CHECK_FLAG ZOV_CHECK_ID
#define ZOV_CHECK_ARGUMENT ZOV_CHECK_ID
#define ZOV_CHECK_CONSTANT ZOV_CHECK_ID
#define ZOV_CHECK_COMPUTED ZOV_CHECK_ID
#define ZOV_CHECK_SETTER ZOV_CHECK_ID
#define ZOV_CHECK_FIELD(kind, id, attr, T, hi, lo, ...)                                                \
    ZOV_CHECK_ID(kind, id, attr)                                                                        \
    static_assert(Checked::Attr::attr::access != ::ZovIvidov::detail::noAccess,                        \
                  "row `" #attr "`: a field needs its access kind (RW, RO, LH, LL, RC or SC) after its bits"); \
    static_assert(::ZovIvidov::detail::fieldInside<typename Checked::Attr::attr>(RegisterBits),        \
                  "row `" #attr "`: a field must lie inside the register");                             \
    static_assert(::ZovIvidov::detail::fieldAsWideAsType<typename Checked::Attr::attr>(),              \
                  "row `" #attr "`: a field must be exactly as wide as its type");                      \
    static_assert(::ZovIvidov::detail::fieldBitsFree<typename Checked::Attr::attr>(typename Checked::Attributes{}), \
                  "row `" #attr "`: fields must not overlap (an earlier field takes its bits)");

// Inside the class: the checks of every row, for Checked (the class itself)
// with a register of RegisterBits bits.
#define ZOV_LAYOUT_CHECKS(TABLE)                      \
    template <class Checked, unsigned RegisterBits>  \
    struct LayoutCheck {                             \
        TABLE(ZOV_CHECK_ROW)                         \
    };

// After the class: its table must be sound for a register of `bits` bits
// (0 for a type without fields).  Asking for the size instantiates the
// checks.
#define ZOV_CHECK_LAYOUT(Self, bits) static_assert(sizeof(Self::LayoutCheck<Self, bits>) != 0);
