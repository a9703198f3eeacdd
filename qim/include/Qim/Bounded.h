// The bounded unsigned types U1, U2, U3 and U5: an unsigned 8-bit number no
// greater than the type's bound, refused with a range error otherwise.
#pragma once

#include <Qim/Exception.h>
#include <Qim/Export.h>
#include <Qim/Ptr.h>
#include <Qim/Types.h>

namespace Qim {

class GenericIf;
class QimType;

template <U8 Max>
class Bounded {
public:
    static constexpr U8 max = Max;
    static constexpr unsigned bits = Max == 0x01 ? 1 : Max == 0x03 ? 2 : Max == 0x07 ? 3 : 5;
    static_assert(Max == 0x01 || Max == 0x03 || Max == 0x07 || Max == 0x1f);

    constexpr Bounded() noexcept = default;
    constexpr Bounded(U8 value) : value_(value) {  // NOLINT(google-explicit-constructor)
        if (value > Max) throwRangeException(rangeMessage());
    }

    constexpr U8 value() const noexcept { return value_; }

    // The framework's type object of this bounded type (short names "U1",
    // "U2", "U3", "U5"); defined in libqim for the four instantiations.
    QIM_API static QimType* _fwkType();
    // The wrapper _fwkType()->genericIf(&value, isConst) makes, made without
    // the virtual call.
    QIM_API static Ptr<GenericIf> GenericIf_Is(const Bounded& value, bool isConst);

    static constexpr const char* rangeMessage() noexcept {
        if constexpr (Max == 0x01) return "U1::value < 0 or > 0x01 not allowed";
        else if constexpr (Max == 0x03) return "U2::value < 0 or > 0x03 not allowed";
        else if constexpr (Max == 0x07) return "U3::value < 0 or > 0x07 not allowed";
        else return "U5::value < 0 or > 0x1f not allowed";
    }

    friend constexpr bool operator==(Bounded a, Bounded b) noexcept { return a.value_ == b.value_; }
    friend constexpr auto operator<=>(Bounded a, Bounded b) noexcept { return a.value_ <=> b.value_; }

private:
    U8 value_ = 0;
};

using U1 = Bounded<0x01>;
using U2 = Bounded<0x03>;
using U3 = Bounded<0x07>;
using U5 = Bounded<0x1f>;

template <> QIM_API QimType* Bounded<0x01>::_fwkType();
template <> QIM_API QimType* Bounded<0x03>::_fwkType();
template <> QIM_API QimType* Bounded<0x07>::_fwkType();
template <> QIM_API QimType* Bounded<0x1f>::_fwkType();
template <> QIM_API Ptr<GenericIf> Bounded<0x01>::GenericIf_Is(const Bounded&, bool);
template <> QIM_API Ptr<GenericIf> Bounded<0x03>::GenericIf_Is(const Bounded&, bool);
template <> QIM_API Ptr<GenericIf> Bounded<0x07>::GenericIf_Is(const Bounded&, bool);
template <> QIM_API Ptr<GenericIf> Bounded<0x1f>::GenericIf_Is(const Bounded&, bool);

}  // namespace Qim
