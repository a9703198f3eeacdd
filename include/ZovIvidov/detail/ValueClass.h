// What a class type declares from its table, written once for all: its
// short and full names, its text form and the parsing constructor, the
// generated accessors and descriptors of its rows (Rows.h), the checks of
// its layout (LayoutCheck.h), and its framework members.  Members generated
// from rows are declared here, in row order.
//
//     class HalConstants {
//     public:
//         ZOV_VALUE_CLASS(ZovIvidov, HalConstants, ZOV_HAL_CONSTANTS, constructor)
//         ...the class's own members...
//     };
//     ZOV_CHECK_LAYOUT(HalConstants, 0)
#pragma once

#include <ZovIvidov/detail/FrameworkMembers.h>
#include <ZovIvidov/detail/LayoutCheck.h>
#include <ZovIvidov/detail/Rows.h>
#include <ZovIvidov/detail/TextForm.h>

#define ZOV_VALUE_CLASS(ns, Self, TABLE, form)                                                     \
public:                                                                                            \
    ZOV_TYPE_NAMES(ns, Self)                                                                       \
    static constexpr ::ZovIvidov::detail::StrepForm qimStrepForm = ::ZovIvidov::detail::StrepForm::form; \
    /* Reads one value at `it` and leaves `it` just behind it. */                                  \
    Self(::Qim::String8::IteratorConst& it, const ::Qim::String8::IteratorConst& end)             \
        : Self(::ZovIvidov::detail::strep::read<Self>(it, end)) {}                                 \
    ZOV_ACCESSORS(TABLE)                                                                           \
    ZOV_DESCRIBE(TABLE)                                                                            \
    ZOV_LAYOUT_CHECKS(TABLE)                                                                       \
    ZOV_FWK_MEMBERS(Self)
