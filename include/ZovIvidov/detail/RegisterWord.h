// SPDX-License-Identifier: MIT
// What every register value type shares: one 32-bit word `value`
// (default 0) holding the PHY's 16-bit register, and the six comparisons on
// the unsigned word.  A register is
//
//     class CopperControl : public detail::RegisterWord<CopperControl> {
//     public:
//         ZOV_REGISTER_VALUE(CopperControl, ZOV_COPPER_CONTROL)
//     };
//     ZOV_CHECK_REGISTER(CopperControl)
//
// with its table's FIELD rows as the reader and `Is` writer of each field.
#pragma once

#include <ZovIvidov/detail/ValueClass.h>

#include <Qim/Types.h>

#include <compare>

namespace ZovIvidov::detail {

template <class Self>
class RegisterWord {
public:
    // Served by the generic equality test of the wrappers.
    static constexpr bool qimGenericEquality = true;
    // The PHY's register word: 16 bits, held in a 32-bit value.
    static constexpr unsigned qimWordBits = 16;

    constexpr RegisterWord() noexcept = default;
    constexpr explicit RegisterWord(::Qim::U32 value) noexcept : value_(value) {}

    constexpr ::Qim::U32 value() const noexcept { return value_; }
    constexpr void valueIs(::Qim::U32 value) noexcept { value_ = value; }

    friend constexpr bool operator==(const Self& a, const Self& b) noexcept { return a.value() == b.value(); }
    friend constexpr std::strong_ordering operator<=>(const Self& a, const Self& b) noexcept {
        return a.value() <=> b.value();
    }

private:
    ::Qim::U32 value_ = 0;
};

}  // namespace ZovIvidov::detail

#define ZOV_REGISTER_VALUE(Self, TABLE)                      \
    ZOV_VALUE_CLASS(ZovIvidov, Self, TABLE, number)          \
    using RegisterWord::RegisterWord;

// The PHY's registers are 16 bits wide: every field lies in bits 15..0.
#define ZOV_CHECK_REGISTER(Self) ZOV_CHECK_LAYOUT(Self, 16)
