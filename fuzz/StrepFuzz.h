// SPDX-License-Identifier: MIT
// What the fuzzers and their seed generator share: the types and their
// full names in the order of Types.def (an input's first byte picks one),
// the text of a value that the reader takes back, and equality for
// every type.
#pragma once

#include "AllRegisters.h"

#include <ZovIvidov/detail/TypeObjectOf.h>

#include <Qim/GenericIf.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace ZovFuzz {

struct Types {
    static constexpr std::size_t size = std::tuple_size_v<ZovTest::AllTypes>;
};
static_assert(Types::size <= 256, "an input's first byte picks the type");

// Their full names as registered, in the same order.
inline constexpr std::string_view fullName(std::size_t index) { return ZovIvidov::detail::typeRows[index].fullName; }
static_assert(std::size(ZovIvidov::detail::typeRows) == Types::size);

// Calls f.template operator()<T>() for the type with this index.
template <class F>
void withType(std::size_t index, F&& f) {
    std::size_t i = 0;
    ZovTest::forEachType([&]<class T>() {
        if (i++ == index) f.template operator()<T>();
    });
}

// The text of v that reads back: LedSetting's without its record-pointer
// entry (a read value has none), Constants' constructor form instead of its
// empty text.
template <class T>
std::string readableText(const T& v) {
    std::string text(valueToStrep(v).view());
    if constexpr (std::is_same_v<T, ZovIvidov::LedSetting>) {
        const std::string entry = std::string("'ledCtrl': ") +
            Qim::valueToStrepOfRawPtr(v.ledCtrl(), typeid(MAD_LED_CTRL_DATA)).charPtr() + ", ";
        text.erase(text.find(entry), entry.size());
    } else if constexpr (std::is_same_v<T, ZodErudadIzeve::Constants>) {
        text = "Value('ZodErudadIzeve::Constants', ** {})";
    }
    return text;
}

inline bool same(const ZovIvidov::LedSetting& a, const ZovIvidov::LedSetting& b) {
    return a.ledCtrl() == b.ledCtrl() && ZovIvidov::detail::dataEqual(a, b);
}
template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}

// A new wrapper of a copy of v, as the type object's factory makes it.
template <class T>
Qim::Ptr<Qim::GenericIf> wrapped(const T& v, bool isConst) {
    return ZovIvidov::detail::typeObjectOf<T>()->genericIf(static_cast<const void*>(&v), isConst);
}

// The value a wrapper holds, if it holds a T (its type error otherwise).
template <class T>
const T& heldBy(const Qim::GenericIf& w) {
    return *static_cast<const T*>(w.voidPtrIs(ZovIvidov::detail::typeObjectOf<T>()));
}

}  // namespace ZovFuzz
