// SPDX-License-Identifier: MIT
// What a class type declares from its table, written once for all: its
// short and full names, its text form and the parsing constructor, the
// generated accessors and descriptors of its rows (Rows.h), the checks of
// its layout (LayoutCheck.h), and its framework members.  Members generated
// from rows are declared here, in row order.
//
//     class HalConstants : public detail::EqualByData<HalConstants> {
//     public:
//         ZOV_VALUE_CLASS(ZovIvidov, HalConstants, ZOV_HAL_CONSTANTS, constructor)
//         ...the class's own members...
//     };
//     ZOV_CHECK_LAYOUT(HalConstants, 0)
//
// The default constructor gives every attribute its row's default.
#pragma once

#include <ZovIvidov/detail/FrameworkMembers.h>
#include <ZovIvidov/detail/LayoutCheck.h>
#include <ZovIvidov/detail/Rows.h>
#include <ZovIvidov/detail/TextForm.h>

namespace ZovIvidov::detail {

// Equality of the class types whose values are equal when every attribute
// they hold is equal (a base, like RegisterWord for the registers).
template <class Self>
struct EqualByData {
    friend constexpr bool operator==(const Self& a, const Self& b) noexcept { return dataEqual(a, b); }
};

}  // namespace ZovIvidov::detail

#define ZOV_VALUE_CLASS(ns, Self, TABLE, form)                                                     \
public:                                                                                            \
    ZOV_TYPE_NAMES(ns, Self)                                                                       \
    static constexpr ::ZovIvidov::detail::StrepForm qimStrepForm = ::ZovIvidov::detail::StrepForm::form; \
    constexpr Self() noexcept = default;                                                           \
    /* Reads one value at `it` and leaves `it` just behind it. */                                  \
    Self(::Qim::String8::IteratorConst& it, const ::Qim::String8::IteratorConst& end)             \
        : Self(::ZovIvidov::detail::strep::read<Self>(it, end)) {}                                 \
    ZOV_ACCESSORS(TABLE)                                                                           \
    ZOV_DESCRIBE(TABLE)                                                                            \
    ZOV_LAYOUT_CHECKS(TABLE)                                                                       \
    ZOV_FWK_MEMBERS(Self)
