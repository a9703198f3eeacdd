// SPDX-License-Identifier: MIT
#include "RangeError.h"

#include <ZovIvidov/ZovIvidov.h>

#include <gtest/gtest.h>

using namespace ZovIvidov;
using ZovTest::rangeMessage;

// Checks the address arithmetic: a page and offset become one flat Clause 45 address, which splits
// into a 5-bit device part above a 16-bit register part. Values beyond those 21 bits must raise a
// range error with the text below. The last test covers the defaults and writes of HalConstants.
constexpr const char* addressRange = "Address::value < 0 or > 0x1fffff not allowed";

TEST(Clause22Address, ConvertsToClause45OverTheWholeSquare) {
    for (unsigned page = 0; page < 256; ++page) {
        for (unsigned offset = 0; offset < 256; ++offset) {
            const Clause22Address a(static_cast<U8>(page), static_cast<U8>(offset));
            const U32 cl45 = a.toCl45();
            // The offset is added, not ORed, because it may exceed 31 and run into the page's
            // bits: page 1, offset 32 gives 32 + 32 = 64. The largest sum, 255 * 32 + 255 =
            // 0x20df, stays within the register part.
            ASSERT_EQ(cl45, page * 32 + offset + 0x38000) << page << "," << offset;
            const Address flat(cl45);  // always a valid address
            ASSERT_EQ(flat.devAddr(), U5(3));
            ASSERT_EQ(flat.address(), 0x8000 + page * 32 + offset);
        }
    }
}

TEST(Clause22Address, Examples) {
    struct Case {
        U8 page, offset;
        U32 cl45;
    };
    // Page 2, offset 19 is 64 + 19 = 0x53 above 0x38000. The last two cases meet at 0x38020.
    const Case cases[] = {{0, 0, 0x38000}, {0, 22, 0x38016}, {2, 19, 0x38053},
                          {6, 27, 0x380db}, {255, 255, 0x3a0df}, {1, 0, 0x38020}, {0, 32, 0x38020}};
    for (const Case& c : cases) EXPECT_EQ(Clause22Address(c.page, c.offset).toCl45(), c.cl45);
    EXPECT_EQ(Clause22Address(), Clause22Address(0, 0));
    EXPECT_NE(Clause22Address(1, 0), Clause22Address(0, 32));  // same Clause 45 address, different values
    EXPECT_EQ(Clause22Address(4, 26).page(), 4);
    EXPECT_EQ(Clause22Address(4, 26).offset(), 26);
}

TEST(Address, RangeEdges) {
    Address a;
    // 31 << 16 is 0x1f0000; with 0xffff below it, both parts full make exactly the largest value
    // allowed.
    a.devAddrIs(U5(31));
    a.addressIs(0xffff);
    EXPECT_EQ(a.value(), 0x1fffffu);
    EXPECT_EQ(rangeMessage([&] { a.valueIs(0x200000); }), addressRange);
    EXPECT_EQ(a.value(), 0x1fffffu);  // the old value is kept
    EXPECT_EQ(rangeMessage([&] { a.valueIs(0xffffffffu); }), addressRange);
    EXPECT_EQ(rangeMessage([] { Address(0x200000); }), addressRange);
    EXPECT_EQ(Address(0x1fffff).value(), 0x1fffffu);
    EXPECT_EQ(Address().value(), 0u);
}

TEST(Address, FieldWritesLeaveTheOtherPart) {
    Address a(0x1234);
    // The device part starts at 0, so writing 5 adds 5 << 16 = 0x50000 and keeps 0x1234.
    a.devAddrIs(U5(5));
    EXPECT_EQ(a.value(), 0x51234u);
    a.addressIs(0xabcd);
    EXPECT_EQ(a.value(), 0x5abcdu);
    a.devAddrIs(U5(0));
    EXPECT_EQ(a.value(), 0xabcdu);
    EXPECT_EQ(a, Address(0xabcd));
    EXPECT_NE(a, Address(0xabce));
}

TEST(HalConstants, DefaultsAndWrites) {
    HalConstants h;
    EXPECT_EQ(h.pageOffset(), 22);
    EXPECT_EQ(h.cl22To45DevType(), 3);
    // The page register's offset is held in two places, which must agree.
    EXPECT_EQ(h.pageOffset(), AlaskaAddresses().pageReg().offset());
    HalConstants other;
    other.pageOffsetIs(0xffff);
    EXPECT_EQ(other.pageOffset(), 0xffff);
    EXPECT_EQ(other.cl22To45DevType(), 3);
    EXPECT_NE(h, other);
    other.pageOffsetIs(22);
    EXPECT_EQ(h, other);
}
