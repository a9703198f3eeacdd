// SPDX-License-Identifier: MIT
#include "AllRegisters.h"
#include "RangeError.h"
#include "strep/Samples.h"

#include <ZovIvidov/detail/TypeObjectOf.h>

#include <Qim/QimType.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZovIvidov;
using detail::fullNameOf;
using ZovTest::rangeMessage;

namespace {

template <class T>
T parse(const Qim::String8& s) {
    // The null pointer carries no data; its type alone selects the strepToValue that reads the
    // text.
    return Qim::strepToValue(s, static_cast<T*>(nullptr));
}

// LedSetting has no equality of its own: its record pointer and flags.
bool same(const LedSetting& a, const LedSetting& b) {
    return a.ledCtrl() == b.ledCtrl() && detail::dataEqual(a, b);
}
// Serves the types that have operator==. For two LedSettings overload resolution prefers the
// non-template function above.
template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}

template <class T>
void expectRoundTrip() {
    for (const T& v : ZovTest::samples<T>()) {
        const Qim::String8 s = valueToStrep(v);
        EXPECT_TRUE(same(parse<T>(s), v)) << s.charPtr();
    }
}

}  // namespace

// Every type but the two that are documented not to read back; every
// type the library registers is visited.
TEST(StrepRoundTrip, EveryTypeReadsBackItsOwnText) {
    std::vector<std::string> visited, registered;
    ZovTest::forEachType([&]<class T>() {
        if constexpr (!std::is_same_v<T, ::ZodErudadIzeve::Constants> && !std::is_same_v<T, LedSetting>)
            expectRoundTrip<T>();
        visited.emplace_back(fullNameOf<T>());
    });
    // The library's own: another test of this program may have registered
    // types of its own namespace meanwhile.
    for (const auto& name : Qim::QimType::typeNodeNames()) {
        const std::string_view n = name.string().view();
        if (n.starts_with("ZovIvidov::") || n.starts_with("ZodErudadIzeve::")) registered.emplace_back(name.charPtr());
    }
    EXPECT_EQ(visited, registered);
}

TEST(StrepRoundTrip, EveryRegisterWordOfSixteenBits) {
    ZovTest::forEachRegister([](auto r) {
        using R = decltype(r);
        // The counter is wider than 16 bits so that it can reach 0x10000 and end the loop; a
        // 16-bit counter would wrap to 0.
        for (U32 w = 0; w <= 0xffff; ++w) {
            if (parse<R>(valueToStrep(R(w))) != R(w)) {
                ADD_FAILURE() << R::qimShortName << " " << w;
                // Leaves only this register's lambda, so a broken register reports its first bad
                // word instead of up to 65536 failures.
                return;
            }
        }
    });
}

TEST(StrepRoundTrip, ConstantsTextIsEmptyAndDoesNotReadBack) {
    const ZodErudadIzeve::Constants c;
    EXPECT_EQ(valueToStrep(c), "");
    // The written text is empty, so the reader fails at column 0, where it expects the word Value.
    EXPECT_EQ(rangeMessage([&] { parse<ZodErudadIzeve::Constants>(valueToStrep(c)); }),
              "expected \" Value\" at column 0");
    EXPECT_TRUE(parse<ZodErudadIzeve::Constants>("Value('ZodErudadIzeve::Constants', ** {})") == c);
}

TEST(StrepRoundTrip, LedSettingReadsBackOnlyWithoutItsRecordPointer) {
    for (const LedSetting& v : ZovTest::samples<LedSetting>()) {
        const std::string text(valueToStrep(v).view());
        EXPECT_EQ(rangeMessage([&] { parse<LedSetting>(Qim::String8(text)); }),
                  "LedSetting has no such attribute: ledCtrl");
        // The entry includes its trailing comma and space, so cutting it out leaves a well-formed
        // list that begins with the next attribute.
        const std::string entry = "'ledCtrl': RawPtr('MAD_LED_CTRL_DATA', null), ";
        const std::size_t at = text.find(entry);
        // Has to stop the test here: with npos, at + entry.size() would wrap round and the cut
        // would fall in the wrong place.
        ASSERT_NE(at, std::string::npos);
        const std::string without = text.substr(0, at) + text.substr(at + entry.size());
        const LedSetting back = parse<LedSetting>(Qim::String8(without));
        EXPECT_TRUE(same(back, v)) << without;
        EXPECT_EQ(back.ledCtrl(), nullptr);
    }
}

// Such a number is written as a quoted fallback name, as 7 gives 'CopperStatus1::Speed(7)'.
// Reading that back is refused with a message that holds just the enumeration's name.
TEST(StrepRoundTrip, EnumerationNumberOutsideItsTableDoesNotReadBack) {
    EXPECT_EQ(rangeMessage([] { parse<CopperStatus1::Speed>(valueToStrep(static_cast<CopperStatus1::Speed>(4))); }),
              "Speed");
    EXPECT_EQ(rangeMessage(
                  [] { parse<QsgmiiSpecificStatus::Speed>(valueToStrep(static_cast<QsgmiiSpecificStatus::Speed>(9))); }),
              "Speed");
    EXPECT_EQ(rangeMessage([] { parse<LedBlinkRate>(valueToStrep(static_cast<LedBlinkRate>(7))); }), "LedBlinkRate");
}
