// SPDX-License-Identifier: MIT
// Values of every type that the text form must carry:
// all-ones and upper-bit words, every enumerator, extreme and non-default
// attributes.  The tests and the fuzzer's seed corpus both start from them.
#pragma once

#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace ZovTest {

// Words for the number form: zero, single low and high bits, a 16-bit
// register full, bits above bit 15, all 32 bits.
inline constexpr ZovIvidov::U32 sampleWords[] = {0,      1,          0x8c00,     0xffff,
                                                 0x10000, 0x7fffffff, 0xdeadbeef, 0xffffffff};

template <class T>
std::vector<T> samples() {
    using namespace ZovIvidov;
    using namespace ZovIvidov::detail;
    std::vector<T> v;
    if constexpr (Enumeration<T>) {
        for (const auto& e : EnumInfo<T>::entries) v.push_back(e.value);
    } else if constexpr (std::is_same_v<T, Address>) {
        for (U32 w : {0u, 1u, 0x10000u, 0x3a0dfu, 0x1fffffu}) v.emplace_back(w);
    } else if constexpr (std::is_same_v<T, ZodErudadIzeve::PortId>) {
        for (U8 p = 0; p <= 3; ++p) v.emplace_back(p);
    } else if constexpr (std::is_same_v<T, ZodErudadIzeve::Constants>) {
        v.emplace_back();
    } else if constexpr (std::is_same_v<T, Clause22Address>) {
        for (auto [page, offset] : {std::pair<U8, U8>{0, 0}, {4, 26}, {0, 255}, {255, 0}, {255, 255}})
            v.emplace_back(page, offset);
    } else if constexpr (std::is_same_v<T, HalConstants>) {
        v.emplace_back();
        for (U16 n : {U16{0}, U16{0xffff}}) {
            HalConstants h;
            h.pageOffsetIs(n);
            h.cl22To45DevTypeIs(static_cast<U16>(0xffff - n));
            v.push_back(h);
        }
    } else if constexpr (std::is_same_v<T, AlaskaAddresses>) {
        v.emplace_back();
        // Every entry moved, one of them to the extremes, two alike.
        AlaskaAddresses moved;
        U8 n = 0;
        [&]<class... A>(AttrList<A...>) {
            ((A::write(moved, Clause22Address(static_cast<U8>(n / 4), static_cast<U8>(255 - n))), ++n), ...);
        }(AlaskaAddresses::Attributes{});
        moved.temperatureIs(Clause22Address(255, 255));
        moved.pageRegIs(moved.copperControl());
        v.push_back(moved);
    } else if constexpr (std::is_same_v<T, LedSetting>) {
        v.emplace_back();
        LedSetting on;
        on.greenIs(true);
        on.blinkIs(true);
        on.autoYellowIs(true);
        v.push_back(on);
    } else {
        static_assert(std::is_base_of_v<RegisterWord<T>, T>, "a class type of no register: add its values here");
        for (U32 w : sampleWords) v.emplace_back(w);
    }
    return v;
}

}  // namespace ZovTest
