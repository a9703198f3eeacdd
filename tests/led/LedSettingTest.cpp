// SPDX-License-Identifier: MIT
#include "RangeError.h"

#include <ZovIvidov/ZovIvidov.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace ZovIvidov;

namespace {

// A driver record with recognisable bytes everywhere the library must not
// touch.
struct Record {
    // LedSetting keeps the address of this member, so a Record has to outlive the use of the
    // settings attached to it.
    MAD_LED_CTRL_DATA data;
    // Fills everything with 0xa5 first and then sets the three bytes that the library works with.
    // The default rate 2 differs from the 5 written for blinking, so that write can be seen.
    Record(unsigned char led0, unsigned char led1, unsigned char rate = 2) {
        std::memset(&data, 0xa5, sizeof data);
        data.ledCtrl[0] = led0;
        data.ledCtrl[1] = led1;
        data.ledBlinkRate = rate;
    }
    // Starts at index 2, since the first two codes belong to the green and yellow LEDs. The blink
    // rate is not covered here; the tests check it themselves.
    bool untouchedBeyond() const {
        for (std::size_t i = 2; i < sizeof data.ledCtrl; ++i)
            if (data.ledCtrl[i] != 0xa5) return false;
        for (unsigned char b : data.driverData)
            if (b != 0xa5) return false;
        return true;
    }
};

// Groups the five flags so that one comparison covers them all.
struct Flags {
    bool green, yellow, blink, autoGreen, autoYellow;
    bool operator==(const Flags&) const = default;
};

// The order must match the members of Flags: they are all bool, so a swap would still compile.
Flags flagsOf(const LedSetting& s) { return {s.green(), s.yellow(), s.blink(), s.autoGreen(), s.autoYellow()}; }

}  // namespace

TEST(LedSetting, DefaultHasNoRecordAndNoFlags) {
    const LedSetting s;
    EXPECT_EQ(s.ledCtrl(), nullptr);
    EXPECT_EQ(flagsOf(s), (Flags{false, false, false, false, false}));
}

// update() over every combination of the flags, for both LEDs at once.
TEST(LedSetting, UpdateFollowsTheDecisionTable) {
    // Each of the five low bits stands for one flag, which gives 32 combinations. For 13 (green,
    // blink, autoGreen), LED 0 goes from 8 to 11 and then to 0, LED 1 stays at 8 and the rate ends
    // at 5.
    for (unsigned bits = 0; bits < 32; ++bits) {
        const bool green = bits & 1, yellow = bits & 2, blink = bits & 4, autoGreen = bits & 8, autoYellow = bits & 16;
        Record r(8, 8, 2);
        LedSetting s;
        s.ledCtrlIs(&r.data);
        // The order of the setters matters. Blink comes first so that switching an LED on already
        // uses it, and the automatic flags come last because greenIs and yellowIs would clear
        // them.
        s.blinkIs(blink);
        s.greenIs(green);
        s.yellowIs(yellow);
        s.autoGreenIs(autoGreen);
        s.autoYellowIs(autoYellow);
        // Automatic mode wins over on and off, and blink counts only for an LED that is on.
        auto code = [&](bool automatic, bool on) -> int {
            if (automatic) return 0;
            if (!on) return 8;
            return blink ? 11 : 9;
        };
        SCOPED_TRACE(bits);
        EXPECT_EQ(r.data.ledCtrl[0], code(autoGreen, green));
        EXPECT_EQ(r.data.ledCtrl[1], code(autoYellow, yellow));
        // Byte 16 becomes 5 once some LED was forced to blink (greenIs and
        // yellowIs run before automatic mode is set), and only then.
        const bool everBlinked = blink && (green || yellow);
        EXPECT_EQ(r.data.ledBlinkRate, everBlinked ? 5 : 2);
        EXPECT_TRUE(r.untouchedBeyond());
    }
}

TEST(LedSetting, DecodesTheRecord) {
    struct Case {
        unsigned char led0, led1;
        Flags flags;
    };
    // A code of 11 on either LED sets the shared blink flag, and 0 means automatic with the colour
    // flag off. For 0 and 11 that gives autoGreen, yellow and blink.
    const Case cases[] = {
        {9, 8, {true, false, false, false, false}},  {11, 8, {true, false, true, false, false}},
        {0, 11, {false, true, true, true, false}},   {0, 0, {false, false, false, true, true}},
        {8, 8, {false, false, false, false, false}}, {8, 9, {false, true, false, false, false}},
        {11, 9, {true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        // Rate 7 is neither the default 2 nor the 5 for blinking, so a write during decoding would
        // show.
        Record r(c.led0, c.led1, 7);
        LedSetting s;
        s.ledCtrlIs(&r.data);
        EXPECT_EQ(s.ledCtrl(), &r.data);
        EXPECT_EQ(flagsOf(s), c.flags) << int(c.led0) << "," << int(c.led1);
        EXPECT_EQ(r.data.ledCtrl[0], c.led0);  // decoding writes nothing
        EXPECT_EQ(r.data.ledBlinkRate, 7);
    }
}

TEST(LedSetting, OneBlinkFlagServesBothLeds) {
    Record r(11, 9);
    LedSetting s;
    s.ledCtrlIs(&r.data);
    // Decoding 11 and 9 turns blink on for the whole setting, so writing it back changes the
    // second LED from 9 to 11. A decode followed by update is therefore not always neutral.
    s.update();
    EXPECT_EQ(r.data.ledCtrl[0], 11);
    EXPECT_EQ(r.data.ledCtrl[1], 11);
}

TEST(LedSetting, SettersFollowTheExamples) {
    Record r(8, 8, 2);
    LedSetting s;
    s.ledCtrlIs(&r.data);
    s.greenIs(true);
    EXPECT_EQ(r.data.ledCtrl[0], 9);
    EXPECT_EQ(r.data.ledCtrl[1], 8);
    EXPECT_EQ(r.data.ledBlinkRate, 2);
    s.blinkIs(true);
    EXPECT_EQ(r.data.ledCtrl[0], 11);
    EXPECT_EQ(r.data.ledBlinkRate, 5);

    // With blink off, the green LED is at plain 9 before automatic mode hides it behind 0, and the
    // flag that was kept brings the 9 back afterwards.
    s.blinkIs(false);
    s.autoGreenIs(true);
    EXPECT_EQ(r.data.ledCtrl[0], 0);
    EXPECT_TRUE(s.green());  // kept for later
    s.autoGreenIs(false);
    EXPECT_EQ(r.data.ledCtrl[0], 9);

    s.autoGreenIs(true);
    s.greenIs(false);  // ends automatic mode as well
    EXPECT_FALSE(s.autoGreen());
    EXPECT_EQ(r.data.ledCtrl[0], 8);
}

// A copy takes the pointer, not the record. After the copy's write, the flags of s no longer
// describe the record, and an update of s would put LED 1 back from 9 to 8.
TEST(LedSetting, CopiesShareTheRecord) {
    Record r(8, 8);
    LedSetting s;
    s.ledCtrlIs(&r.data);
    LedSetting copy = s;
    copy.yellowIs(true);
    EXPECT_EQ(copy.ledCtrl(), &r.data);
    EXPECT_EQ(r.data.ledCtrl[1], 9);
    EXPECT_FALSE(s.yellow());  // the flags are the copy's own
}

TEST(LedSetting, WithoutARecordOnlyTheFlagsChange) {
    LedSetting s;
    s.greenIs(true);
    s.blinkIs(true);
    s.autoYellowIs(true);
    s.update();
    EXPECT_EQ(flagsOf(s), (Flags{true, false, true, false, true}));

    // Codes 9 and 0 set green and autoYellow, so there are flags to lose when the record is
    // detached with null.
    Record r(9, 0);
    s.ledCtrlIs(&r.data);
    s.ledCtrlIs(nullptr);
    EXPECT_EQ(s.ledCtrl(), nullptr);
    EXPECT_EQ(flagsOf(s), (Flags{false, false, false, false, false}));
}

TEST(LedSetting, RefusesCodesTheFlagsCannotExpress) {
    // Gives the setting flags that are not all false, so that a reset by a failed attach would be
    // noticed.
    Record good(9, 0);
    LedSetting s;
    s.ledCtrlIs(&good.data);
    const Flags before = flagsOf(s);
    struct Case {
        unsigned char led0, led1;
        const char* message;
    };
    // In the second case LED 0 is valid and only LED 1 is wrong, which shows that both codes are
    // checked before any flag changes. In the third both are wrong, and LED 0 is the one reported.
    const Case cases[] = {
        {7, 8, "LedSetting::ledCtrl LED 0 (green) control code 7 is none of 0, 8, 9, 11"},
        {8, 255, "LedSetting::ledCtrl LED 1 (yellow) control code 255 is none of 0, 8, 9, 11"},
        {10, 1, "LedSetting::ledCtrl LED 0 (green) control code 10 is none of 0, 8, 9, 11"},
    };
    for (const Case& c : cases) {
        Record bad(c.led0, c.led1);
        EXPECT_EQ(ZovTest::rangeMessage([&] { s.ledCtrlIs(&bad.data); }), c.message);
        EXPECT_EQ(s.ledCtrl(), &good.data);  // nothing changed
        EXPECT_EQ(flagsOf(s), before);
        EXPECT_EQ(bad.data.ledCtrl[0], c.led0);
    }
}
