// SPDX-License-Identifier: MIT
// The bounded unsigned types, one family for every width from 1 to 16 bits:
// U1 .. U7 and U9 .. U15 are Bounded<Bits>, an unsigned number no greater
// than 2^Bits - 1, refused with a range error otherwise; U8 and U16 are the
// framework's plain integers of those widths (Types.h).  UBits<N> names the
// member of any width.
#pragma once

#include <Qim/Exception.h>
#include <Qim/Export.h>
#include <Qim/Ptr.h>
#include <Qim/Types.h>

#include <array>
#include <cstddef>
#include <type_traits>

// The widths that are Bounded<Bits>, for code that goes over all of them.
#define QIM_BOUNDED_WIDTHS(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(9) X(10) X(11) X(12) X(13) X(14) X(15)

namespace Qim {

class GenericIf;
class QimType;

namespace detail {

// "U12", "Qim::U12" and "U12::value < 0 or > 0xfff not allowed", made at
// compile time, for every width of the family (U8 and U16 too); the bound
// has at least two hexadecimal digits ("0x01").
template <unsigned Bits>
struct BoundedTexts {
    using Text = std::array<char, 48>;

    static constexpr std::size_t put(Text& t, std::size_t at, const char* s) {
        while (*s != '\0') t[at++] = *s++;
        return at;
    }
    static constexpr std::size_t putName(Text& t, std::size_t at) {
        t[at++] = 'U';
        if (Bits >= 10) t[at++] = static_cast<char>('0' + Bits / 10);
        t[at++] = static_cast<char>('0' + Bits % 10);
        return at;
    }
    static constexpr Text name(bool full) {
        Text t{};
        putName(t, full ? put(t, 0, "Qim::") : 0);
        return t;
    }
    static constexpr Text message() {
        Text t{};
        std::size_t at = put(t, putName(t, 0), "::value < 0 or > 0x");
        const unsigned max = (1u << Bits) - 1;
        const unsigned digits = Bits <= 8 ? 2 : (Bits + 3) / 4;
        for (unsigned d = digits; d-- > 0;) t[at++] = "0123456789abcdef"[(max >> (4 * d)) & 0xf];
        put(t, at, " not allowed");
        return t;
    }
    static constexpr Text shortName = name(false);
    static constexpr Text fullName = name(true);
    static constexpr Text rangeMessage = message();
};

}  // namespace detail

template <unsigned Bits>
class Bounded {
    static_assert(Bits >= 1 && Bits <= 15 && Bits != 8, "U8 and U16 are the framework's plain integers");

public:
    // The number as it is held: a byte up to 7 bits, 16 bits above.
    using Raw = std::conditional_t<(Bits < 8), U8, U16>;
    static constexpr unsigned bits = Bits;
    static constexpr Raw max = static_cast<Raw>((1u << Bits) - 1);

    constexpr Bounded() noexcept = default;
    constexpr Bounded(Raw value) : value_(value) {  // NOLINT(google-explicit-constructor)
        if (value > max) throwRangeException(rangeMessage());
    }

    constexpr Raw value() const noexcept { return value_; }

    // The framework's type object of this bounded type (short name "U4",
    // full name "Qim::U4"); defined in libqim for every width.
    QIM_API static QimType* _fwkType();
    // The wrapper _fwkType()->genericIf(&value, isConst) makes, made without
    // the virtual call.
    QIM_API static Ptr<GenericIf> GenericIf_Is(const Bounded& value, bool isConst);

    static constexpr const char* shortName() noexcept { return detail::BoundedTexts<Bits>::shortName.data(); }
    static constexpr const char* fullName() noexcept { return detail::BoundedTexts<Bits>::fullName.data(); }
    static constexpr const char* rangeMessage() noexcept { return detail::BoundedTexts<Bits>::rangeMessage.data(); }

    friend constexpr bool operator==(Bounded a, Bounded b) noexcept { return a.value_ == b.value_; }
    friend constexpr auto operator<=>(Bounded a, Bounded b) noexcept { return a.value_ <=> b.value_; }

private:
    Raw value_ = 0;
};

template <class T>
inline constexpr bool isBounded = false;
template <unsigned Bits>
inline constexpr bool isBounded<Bounded<Bits>> = true;

// The unsigned type of the family that is exactly N bits wide.
template <unsigned N>
struct UBitsOf {
    using type = Bounded<N>;
};
template <>
struct UBitsOf<8> {
    using type = U8;
};
template <>
struct UBitsOf<16> {
    using type = U16;
};
template <unsigned N>
using UBits = typename UBitsOf<N>::type;

#define QIM_BOUNDED_NAME(N) using U##N = Bounded<N>;
QIM_BOUNDED_WIDTHS(QIM_BOUNDED_NAME)
#undef QIM_BOUNDED_NAME

#define QIM_BOUNDED_MEMBERS(N)                                     \
    template <> QIM_API QimType* Bounded<N>::_fwkType();          \
    template <> QIM_API Ptr<GenericIf> Bounded<N>::GenericIf_Is(const Bounded&, bool);
QIM_BOUNDED_WIDTHS(QIM_BOUNDED_MEMBERS)
#undef QIM_BOUNDED_MEMBERS

}  // namespace Qim
