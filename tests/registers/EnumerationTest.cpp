// SPDX-License-Identifier: MIT
#include "RangeError.h"

#include <ZovIvidov/ZovIvidov.h>

#include <gtest/gtest.h>

#include <string>

using namespace ZovIvidov;

using ZovTest::rangeMessage;

// Fixes chosen numbers to chosen enumerators, so renumbering or renaming one of these fails here
// even if each table still agrees with itself. The Instance functions take either a number or a
// name, and both ways are tried.
TEST(Enumeration, NumbersAndNamesAsDeclared) {
    EXPECT_EQ(LedBlinkRateInstance(5), blink400ms);
    EXPECT_EQ(LedBlinkRateInstance(4), blink670ms);
    EXPECT_EQ(stringValue(LedBlinkRate(5)), "blink400ms");
    EXPECT_EQ(stringValue(LedBlinkRate(4)), "blink670ms");
    EXPECT_EQ(CopperStatus1::SpeedInstance(2), CopperStatus1::copperSpeed1000m);
    EXPECT_EQ(QsgmiiSpecificStatus::SpeedInstance(Qim::String8("qsgmiiSpeed100m")),
              QsgmiiSpecificStatus::qsgmiiSpeed100m);
}

TEST(Enumeration, EveryEnumeratorRoundTrips) {
    // The first argument serves only to deduce E. The two lookups come as lambdas because the
    // Instance functions are overloaded, and the parameter type of each lambda picks the overload.
    auto roundTrip = [](auto e, auto byNumber, auto byName) {
        using E = decltype(e);
        std::size_t count = 0;
        for (const auto& entry : detail::EnumInfo<E>::entries) {
            ++count;
            EXPECT_EQ(byName(stringValue(entry.value)), entry.value);
            EXPECT_EQ(byNumber(static_cast<unsigned>(entry.value)), entry.value);
        }
        // The loop alone would still pass if an entry were dropped from the table, so the count is
        // returned and compared with a fixed number.
        return count;
    };
    EXPECT_EQ(roundTrip(CopperStatus1::Speed{}, [](unsigned n) { return CopperStatus1::SpeedInstance(n); },
                        [](Qim::String8 s) { return CopperStatus1::SpeedInstance(s); }),
              4u);
    EXPECT_EQ(roundTrip(QsgmiiSpecificStatus::Speed{},
                        [](unsigned n) { return QsgmiiSpecificStatus::SpeedInstance(n); },
                        [](Qim::String8 s) { return QsgmiiSpecificStatus::SpeedInstance(s); }),
              4u);
    EXPECT_EQ(roundTrip(LedBlinkRate{}, [](unsigned n) { return LedBlinkRateInstance(n); },
                        [](Qim::String8 s) { return LedBlinkRateInstance(s); }),
              7u);
}

TEST(Enumeration, ErrorsCarryTheirExactMessages) {
    // A number outside the table is reported with the qualified type name. A failed lookup by name
    // in a nested enumeration reports just "Speed", while LedBlinkRate gives the same text both
    // ways.
    EXPECT_EQ(rangeMessage([] { LedBlinkRateInstance(7); }), "LedBlinkRate");
    EXPECT_EQ(rangeMessage([] { LedBlinkRateInstance(Qim::String8("blink1s")); }), "LedBlinkRate");
    EXPECT_EQ(rangeMessage([] { CopperStatus1::SpeedInstance(4); }), "CopperStatus1::Speed");
    EXPECT_EQ(rangeMessage([] { QsgmiiSpecificStatus::SpeedInstance(4); }), "QsgmiiSpecificStatus::Speed");
    // Each enumeration knows only its own names, exactly.
    for (const char* name : {"qsgmiiSpeed10m", "CopperSpeed10m", "copperSpeed10m ", "", "copperSpeed10"}) {
        // The names tried are another enumeration's, one differing in case, one with a trailing
        // blank, the empty one and a cut-off one, so neither prefix nor case-blind matching would
        // pass.
        EXPECT_EQ(rangeMessage([&] { CopperStatus1::SpeedInstance(Qim::String8(name)); }), "Speed") << name;
    }
    EXPECT_EQ(rangeMessage([] { QsgmiiSpecificStatus::SpeedInstance(Qim::String8("copperSpeed10m")); }), "Speed");
    // The largest unsigned number must be refused as it stands; cut to two bits it would be 3 and
    // could pass for an enumerator.
    EXPECT_EQ(rangeMessage([] { CopperStatus1::SpeedInstance(~0u); }), "CopperStatus1::Speed");
}

// A cast skips the range check of the Instance functions, so stringValue can meet a number without
// a name. It then prints the type name with the number in parentheses, as a signed value:
// 0xffffffff appears as -1.
TEST(Enumeration, NumbersOutsideTheTableGetTheFallbackName) {
    EXPECT_EQ(stringValue(static_cast<CopperStatus1::Speed>(7)), "CopperStatus1::Speed(7)");
    EXPECT_EQ(stringValue(static_cast<QsgmiiSpecificStatus::Speed>(4)), "QsgmiiSpecificStatus::Speed(4)");
    EXPECT_EQ(stringValue(static_cast<LedBlinkRate>(9)), "LedBlinkRate(9)");
    EXPECT_EQ(stringValue(static_cast<LedBlinkRate>(0xffffffffu)), "LedBlinkRate(-1)");
}
