// SPDX-License-Identifier: MIT
// Clause22Address: a register's place on the paged Clause 22 management
// interface, page then offset, and its Clause 45 form.
#pragma once

#include <ZovIvidov/ValueType.h>

// The table, one row per attribute: an ARGUMENT row gives name().
// Every member, row by row: docs/api.md.
#define ZOV_CLAUSE22_ADDRESS(ROW)           \
    /*   kind      id  attribute  type */    \
    ROW(ARGUMENT,   2, page,      U8)        \
    ROW(ARGUMENT,   3, offset,    U8)        \
    ROW(COMPUTED,   4, toCl45,    U32)

namespace ZovIvidov {

class Clause22Address : public detail::EqualByData<Clause22Address> {
public:
    ZOV_VALUE_CLASS(ZovIvidov, Clause22Address, ZOV_CLAUSE22_ADDRESS, constructor)

    // Neither number is range-checked: offsets above 31 are kept as given.
    constexpr Clause22Address(U8 page, U8 offset) noexcept : page_(page), offset_(offset) {}

    // The Clause 45 address: device 3, register 0x8000 + page * 32 + offset.
    // Nothing is masked, so an offset of 32 or more lands in the next
    // page's range; the largest result, 0x3a0df, is still a valid Address.
    constexpr U32 toCl45() const noexcept { return U32{page_} * 32 + offset_ + 0x38000; }
};

ZOV_CHECK_LAYOUT(Clause22Address, 0)

}  // namespace ZovIvidov
