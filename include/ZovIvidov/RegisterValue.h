// The body shared by the 15 register value types: one 32-bit word `value`
// (default 0) holding the PHY's 16-bit register, a reader and `Is` writer
// per field, and the six comparisons on the unsigned word.
#pragma once

#include <ZovIvidov/Attributes.h>
#include <ZovIvidov/ValueType.h>

#include <compare>

#define ZOV_REGISTER_VALUE(Self, TABLE)                                                      \
    ZOV_VALUE_CLASS("ZovIvidov", Self, TABLE, number)                                         \
    static constexpr bool qimGenericEquality = true;                                          \
    constexpr Self() noexcept = default;                                                      \
    constexpr explicit Self(::Qim::U32 value) noexcept : value_(value) {}                     \
    constexpr ::Qim::U32 value() const noexcept { return value_; }                            \
    constexpr void valueIs(::Qim::U32 value) noexcept { value_ = value; }                     \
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

// The resolved-speed enumeration that a status register declares inside
// itself (CopperStatus1::Speed, QsgmiiSpecificStatus::Speed), from its table
// of enumerators: its lookups, its type object and its wrapper class.
#define ZOV_NESTED_SPEED(TABLE)                                                    \
    enum Speed : ::Qim::U32 { TABLE(ZOV_ENUMERATOR_DECL) };                          \
    /* The enumerator with this number; above 3 a range error "<Owner>::Speed". */   \
    ZOV_API static Speed SpeedInstance(unsigned number);                            \
    /* The enumerator with exactly this name; otherwise a range error "Speed". */   \
    ZOV_API static Speed SpeedInstance(::Qim::String8 name);                        \
    ZOV_API static ::Qim::QimType* _fwkType_Speed();                                \
    class Speed_GenericIf_;

// After the owner: the name of a speed, or "<Owner>::Speed(%d)" for a number
// that is none, and the enumeration's table.
#define ZOV_NESTED_SPEED_INFO(Owner, TABLE)                             \
    ZOV_API ::Qim::String8 stringValue(Owner::Speed value);             \
    ZOV_ENUM_INFO(Owner::Speed, TABLE, #Owner "::Speed", "Speed", 2)
