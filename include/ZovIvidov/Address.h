// SPDX-License-Identifier: MIT
// Address: a flat 21-bit register address, a 5-bit device address over a
// 16-bit register address, kept in one 32-bit word that never exceeds
// 0x1fffff.
#pragma once

#include <ZovIvidov/ValueType.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_ADDRESS(ROW)                     \
    /*   kind   id  attribute type  bits  access */   \
    ROW(WORD,    2, value,    U32)            \
    ROW(FIELD,   3, devAddr,  U5,  20, 16, RW) \
    ROW(FIELD,   4, address,  U16, 15,  0, RW)

namespace ZovIvidov {

class Address {
public:
    ZOV_VALUE_CLASS(ZovIvidov, Address, ZOV_ADDRESS, number)
    static constexpr U32 maxValue = 0x1fffff;
    static constexpr unsigned qimWordBits = 21;
    static constexpr const char* rangeMessage = "Address::value < 0 or > 0x1fffff not allowed";

    // Refuses a word above 0x1fffff with a range error.
    constexpr explicit Address(U32 value) : value_(checked(value)) {}

    constexpr U32 value() const noexcept { return value_; }
    // Refuses a word above 0x1fffff with a range error; the address keeps
    // its previous value then.
    constexpr void valueIs(U32 value) { value_ = checked(value); }

    friend constexpr bool operator==(Address a, Address b) noexcept { return a.value_ == b.value_; }

private:
    static constexpr U32 checked(U32 value) {
        if (value > maxValue) ::Qim::throwRangeException(rangeMessage);
        return value;
    }

    U32 value_ = 0;
};

ZOV_CHECK_LAYOUT(Address, 21)

}  // namespace ZovIvidov
