#include <Qim/Bounded.h>
#include <Qim/Exception.h>

#include <gtest/gtest.h>

#include <type_traits>

static_assert(std::is_base_of_v<std::exception, Qim::Exception>);
static_assert(std::is_base_of_v<Qim::Exception, Qim::RangeException>);

TEST(Exception, WhatIsTheMessageExactly) {
    try {
        Qim::throwRangeException("Address::value < 0 or > 0x1fffff not allowed");
    } catch (const Qim::RangeException& e) {
        EXPECT_STREQ(e.what(), "Address::value < 0 or > 0x1fffff not allowed");
        EXPECT_TRUE(e.identifiers().empty());
        return;
    }
    FAIL() << "no exception";
}

TEST(Exception, AttributePathIsNamed) {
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
    auto check = [](auto type, const Case& c) {
        using U = decltype(type);
        EXPECT_EQ(U::bits, c.bits);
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
    check(Qim::U1{}, cases[0]);
    check(Qim::U2{}, cases[1]);
    check(Qim::U3{}, cases[2]);
    check(Qim::U5{}, cases[3]);
    EXPECT_EQ(Qim::U5(31), Qim::U5(31));
    EXPECT_FALSE(Qim::U5(30) == Qim::U5(31));
}
