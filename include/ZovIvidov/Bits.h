// Bit fields of a register word, written once for every register.
//
// A field is the run of bits Hi..Lo of the 32-bit word holding a value of
// type T.  get() shifts right and keeps the field's width; set() clears
// exactly the field's bits and ORs in the number masked to that width.
// Every other bit of the word, bits 31..16 included, is left alone.
#pragma once

#include <ZovIvidov/Enumeration.h>

#include <Qim/Bounded.h>
#include <Qim/Types.h>

#include <type_traits>

namespace ZovIvidov {

using ::Qim::U1;
using ::Qim::U2;
using ::Qim::U3;
using ::Qim::U5;
using ::Qim::U8;
using ::Qim::U16;
using ::Qim::U32;
using ::Qim::S16;

// The number of bits a field of type T occupies.
template <class T>
struct FieldWidth;
template <::Qim::U8 Max>
struct FieldWidth<::Qim::Bounded<Max>> : std::integral_constant<unsigned, ::Qim::Bounded<Max>::bits> {};
template <>
struct FieldWidth<U8> : std::integral_constant<unsigned, 8> {};
template <>
struct FieldWidth<U16> : std::integral_constant<unsigned, 16> {};
template <class T>
    requires std::is_enum_v<T>
struct FieldWidth<T> : std::integral_constant<unsigned, EnumInfo<T>::fieldBits> {};

// The plain number a field value stands for, and back.
template <class T>
constexpr U32 numberOf(T v) noexcept {
    if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) return static_cast<U32>(v);
    else return v.value();
}

template <class T>
constexpr T fromNumber(U32 n) {
    if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) return static_cast<T>(n);
    else return T(static_cast<U8>(n));
}

template <unsigned Hi, unsigned Lo, class T>
struct Field {
    static_assert(Hi >= Lo && Hi < 32, "a field lies within the 32-bit word, highest bit first");
    using Type = T;
    static constexpr unsigned hi = Hi;
    static constexpr unsigned lo = Lo;
    static constexpr unsigned width = Hi - Lo + 1;
    static constexpr U32 mask = width == 32 ? ~U32{0} : (U32{1} << width) - 1;
    static constexpr U32 placed = mask << Lo;

    static constexpr T get(U32 word) noexcept { return fromNumber<T>((word >> Lo) & mask); }
    static constexpr U32 set(U32 word, T v) noexcept { return (word & ~placed) | ((numberOf(v) & mask) << Lo); }
};

}  // namespace ZovIvidov
