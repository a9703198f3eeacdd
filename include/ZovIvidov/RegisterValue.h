// The body shared by the 15 register value types: one 32-bit word `value`
// (default 0) holding the PHY's 16-bit register, a reader and `Is` writer
// per field, and the six comparisons on the unsigned word.
#pragma once

#include <ZovIvidov/Attributes.h>
#include <ZovIvidov/ValueType.h>

#include <compare>

#define ZOV_REGISTER_VALUE(Self, TABLE)                                                      \
public:                                                                                       \
    ZOV_TYPE_NAMES("ZovIvidov", Self)                                                         \
    static constexpr ::ZovIvidov::StrepForm qimStrepForm = ::ZovIvidov::StrepForm::number;    \
    static constexpr bool qimGenericEquality = true;                                          \
    constexpr Self() noexcept = default;                                                      \
    constexpr explicit Self(::Qim::U32 value) noexcept : value_(value) {}                     \
    constexpr ::Qim::U32 value() const noexcept { return value_; }                            \
    constexpr void valueIs(::Qim::U32 value) noexcept { value_ = value; }                     \
    ZOV_ACCESSORS(TABLE)                                                                      \
    ZOV_DESCRIBE(TABLE)                                                                       \
    ZOV_VALUE_TYPE(Self)                                                                      \
    friend constexpr bool operator==(Self a, Self b) noexcept { return a.value_ == b.value_; } \
    friend constexpr std::strong_ordering operator<=>(Self a, Self b) noexcept {             \
        return a.value_ <=> b.value_;                                                         \
    }                                                                                         \
                                                                                              \
private:                                                                                      \
    ::Qim::U32 value_ = 0;                                                                    \
                                                                                              \
public:

// The PHY's registers are 16 bits wide: every field lies in bits 15..0.
#define ZOV_CHECK_REGISTER(Self) ZOV_CHECK_LAYOUT(Self, 16)
