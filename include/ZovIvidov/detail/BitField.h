// SPDX-License-Identifier: MIT
// Bit fields of a register word, written once for every register.
//
// A field is the run of bits Hi..Lo of the 32-bit word holding a value of
// type T.  get() shifts right and keeps the field's width; set() clears
// exactly the field's bits and ORs in the number masked to that width.
// Every other bit of the word, bits 31..16 included, is left alone.
#pragma once

#include <ZovIvidov/detail/EnumTraits.h>

#include <Qim/Bounded.h>
#include <Qim/Types.h>

#include <type_traits>

namespace ZovIvidov::detail {

// The number of bits a field of type T occupies.
template <class T>
struct FieldWidth;
template <unsigned Bits>
struct FieldWidth<::Qim::Bounded<Bits>> : std::integral_constant<unsigned, Bits> {};
template <>
struct FieldWidth<::Qim::U8> : std::integral_constant<unsigned, 8> {};
template <>
struct FieldWidth<::Qim::U16> : std::integral_constant<unsigned, 16> {};
template <Enumeration E>
struct FieldWidth<E> : std::integral_constant<unsigned, EnumInfo<E>::fieldBits> {};

// The plain number a field value stands for, and back.
template <class T>
constexpr ::Qim::U32 numberOf(T v) noexcept {
    if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) return static_cast<::Qim::U32>(v);
    else return v.value();
}

template <class T>
constexpr T fromNumber(::Qim::U32 n) {
    if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) return static_cast<T>(n);
    else return T(static_cast<typename T::Raw>(n));
}

template <unsigned Hi, unsigned Lo, class T>
struct Field {
    static_assert(Hi >= Lo && Hi < 32, "a field lies within the 32-bit word, highest bit first");
    using Type = T;
    static constexpr unsigned hi = Hi;
    static constexpr unsigned lo = Lo;
    static constexpr unsigned width = Hi - Lo + 1;
    static constexpr ::Qim::U32 mask = width == 32 ? ~::Qim::U32{0} : (::Qim::U32{1} << width) - 1;
    static constexpr ::Qim::U32 placed = mask << Lo;

    static constexpr T get(::Qim::U32 word) noexcept { return fromNumber<T>((word >> Lo) & mask); }
    static constexpr ::Qim::U32 set(::Qim::U32 word, T v) noexcept {
        return (word & ~placed) | ((numberOf(v) & mask) << Lo);
    }
};

}  // namespace ZovIvidov::detail
