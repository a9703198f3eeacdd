// SPDX-License-Identifier: MIT
#include <ZovIvidov/CopperControl.h>

#include <Qim/Bounded.h>
#include <Qim/Exception.h>
#include <Qim/Strep.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

// A handler for std::exception must also catch the library's errors.
static_assert(std::is_base_of_v<std::exception, Qim::Exception>);
static_assert(std::is_base_of_v<Qim::Exception, Qim::RangeException>);

TEST(Exception, WhatIsTheMessageExactly) {
    try {
        Qim::throwRangeException("Address::value < 0 or > 0x1fffff not allowed");
    } catch (const Qim::RangeException& e) {
        EXPECT_STREQ(e.what(), "Address::value < 0 or > 0x1fffff not allowed");
        // An error thrown without an attribute path has no identifiers, and so what() has no
        // suffix.
        EXPECT_TRUE(e.identifiers().empty());
        return;
    }
    // Reached only if nothing was thrown, since the handler returns.
    FAIL() << "no exception";
}

TEST(Exception, AttributePathIsNamed) {
    // The identifiers run from the outer attribute to the inner one and are joined with dots.
    // text() leaves the path out, while what() appends it in parentheses.
    Qim::RangeException e(Qim::String8("too big"), {Qim::String8("pageReg"), Qim::String8("page")});
    EXPECT_EQ(e.text(), "too big");
    EXPECT_STREQ(e.what(), "too big (in attribute pageReg.page)");
}

TEST(Bounded, RefusesNumbersAboveTheBound) {
    struct Case {
        unsigned bits;
        Qim::U8 max;
        const char* message;
    };
    const Case cases[] = {
        {1, 0x01, "U1::value < 0 or > 0x01 not allowed"},
        {2, 0x03, "U2::value < 0 or > 0x03 not allowed"},
        {3, 0x07, "U3::value < 0 or > 0x07 not allowed"},
        {5, 0x1f, "U5::value < 0 or > 0x1f not allowed"},
    };
    // The first argument is there for its type alone; decltype turns it into U, and its value is
    // not read.
    auto check = [](auto type, const Case& c) {
        using U = decltype(type);
        EXPECT_EQ(U::bits, c.bits);
        // The whole range of the 8-bit raw type is tried: for U3, 0 to 7 must be kept and 8 to 255
        // refused. The counter is wider than U8, because a U8 would wrap after 255 and the loop
        // would never end.
        for (unsigned n = 0; n <= 255; ++n) {
            if (n <= c.max) {
                EXPECT_EQ(U(static_cast<Qim::U8>(n)).value(), n);
            } else {
                try {
                    U u(static_cast<Qim::U8>(n));
                    ADD_FAILURE() << "accepted " << n;
                } catch (const Qim::RangeException& e) {
                    EXPECT_STREQ(e.what(), c.message);
                }
            }
        }
    };
    // Type and row are paired by hand, and the check of U::bits catches a mismatch.
    check(Qim::U1{}, cases[0]);
    check(Qim::U2{}, cases[1]);
    check(Qim::U3{}, cases[2]);
    check(Qim::U5{}, cases[3]);
    EXPECT_EQ(Qim::U5(31), Qim::U5(31));
    EXPECT_FALSE(Qim::U5(30) == Qim::U5(31));
}

// what() is cut to 4096 bytes, the marker included, never in the middle of
// a written NUL or of a UTF-8 sequence; message() is never cut.
TEST(Exception, WhatIsBoundedAndSaysWhatItLeftOut) {
    // A cut message keeps at most 4032 bytes of text before the marker, so 4031 leaves room for
    // one byte and whatever follows straddles the limit.
    const std::string a4031(4031, 'a');
    struct Case {
        std::string message, what;
    };
    // A NUL is written as four bytes and the accented letter is two, so neither fits in the one
    // byte left and both are counted as left out: 1 + 100 and 2 + 100. The marker counts message
    // bytes, not written ones. In the last row 1024 NULs become exactly 4096 bytes, which needs no
    // cut.
    const Case cases[] = {
        {std::string(4096, 'a'), std::string(4096, 'a')},
        {std::string(4097, 'a'), std::string(4032, 'a') + " ... (65 more bytes)"},
        {a4031 + '\0' + std::string(100, 'b'), a4031 + " ... (101 more bytes)"},
        {a4031 + "\xc3\xa9" + std::string(100, 'b'), a4031 + " ... (102 more bytes)"},
        {std::string(1024, '\0'), [] { std::string w; for (int i = 0; i < 1024; ++i) w += "\\x00"; return w; }()},
    };
    for (const Case& c : cases) {
        const Qim::Exception e(Qim::String8(c.message));
        EXPECT_EQ(std::string(e.what()), c.what) << c.message.size() << " bytes";
        EXPECT_EQ(e.message().view(), c.message);
    }
}

// "35840" and then 10 MB of NUL bytes, read as a register word.
TEST(Exception, WhatOfAHugeInputStaysBounded) {
    const std::string input = "35840" + std::string(10 << 20, '\0');
    try {
        // The typed null pointer selects the reader for CopperControl. The digits end at column 5,
        // where the first NUL is already junk.
        Qim::strepToValue(Qim::String8(input), static_cast<ZovIvidov::CopperControl*>(nullptr));
        FAIL() << "the junk was accepted";
    } catch (const Qim::RangeException& e) {
        const std::string message = "junk at column 5 deserializing " + input;
        EXPECT_EQ(e.message().view(), message);
        const std::string_view what = e.what();
        EXPECT_LE(what.size(), 4096u);
        const std::string head = "junk at column 5 deserializing 35840\\x00\\x00";
        EXPECT_EQ(what.substr(0, head.size()), head);
        const std::size_t shown = 36 + (4032 - 36) / 4;  // the text, then NULs written four bytes each
        // The fixed text takes 31 bytes and the digits 5, leaving 3996 bytes for 999 NULs. So 1035
        // bytes of the message are shown and the marker must report 10484761 more.
        EXPECT_TRUE(what.ends_with(" ... (" + std::to_string(message.size() - shown) + " more bytes)")) << what.substr(4000);
    }
}
