// SPDX-License-Identifier: MIT
#include "RangeError.h"

#include <ZodErudadIzeve/ZodErudadIzeve.h>

#include <gtest/gtest.h>

using namespace ZodErudadIzeve;
using ZovTest::rangeMessage;

// Checks the constants, the range of PortId, and how both pass through an attribute log. The range
// message is shared because a bad number must be refused alike whether it comes from a caller or
// from a logged byte. In the log tests the input keeps a position that each read moves on, so
// values have to be read in the order they were written.
constexpr const char* portRange = "PortId::value < 0 or > 3 not allowed";

namespace {

Qim::Ptr<Qim::NboAttrLog::Out> newLog() { return Qim::Ptr<Qim::NboAttrLog::Out>(new Qim::NboAttrLog::Out); }

}  // namespace

TEST(Constants, AreTheSameForEveryInstance) {
    const Constants a, b;
    EXPECT_EQ(a.coresPerChip(), 2);
    EXPECT_EQ(a.portsPerCore(), 4);
    EXPECT_EQ(a.phyConfigStatusName(), "alaska");
    EXPECT_EQ(b.phyConfigStatusName().length(), 6u);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
}

TEST(PortId, AcceptsZeroToThree) {
    // The counter is wider than U8 on purpose: a U8 would wrap from 255 to 0 and the loop would
    // not end.
    for (unsigned n = 0; n <= 255; ++n) {
        if (n <= 3) {
            EXPECT_EQ(PortId(static_cast<Qim::U8>(n)).value(), n);
        } else {
            EXPECT_EQ(rangeMessage([&] { PortId(static_cast<Qim::U8>(n)); }), portRange) << n;
        }
    }
    EXPECT_EQ(PortId().value(), 0);
    EXPECT_EQ(PortId(2), PortId(2));
    EXPECT_NE(PortId(2), PortId(3));
}

TEST(AttributeLog, PortIdIsOneByteConstantsNone) {
    auto log = newLog();
    log << PortId(3) << Constants() << PortId(1);
    ASSERT_EQ(log->bytes(), (std::vector<Qim::U8>{0x03, 0x01}));

    Qim::NboAttrLog::In in(log->bytes());
    const PortId first(&in, Qim::StreamBogon{});
    [[maybe_unused]] const Constants between(&in, Qim::StreamBogon{});
    EXPECT_EQ(in.position(), 1u);  // the constants consumed nothing
    const PortId second(&in, Qim::StreamBogon{});
    EXPECT_EQ(first, PortId(3));
    EXPECT_EQ(second, PortId(1));
    // Both bytes are used up by now, so a third PortId has nothing to read and must throw.
    EXPECT_EQ(rangeMessage([&] { PortId(&in, Qim::StreamBogon{}); }), "attribute log: no byte left to read");
}

TEST(AttributeLog, CorruptedPortIdIsRefused) {
    Qim::NboAttrLog::In in({0x04, 0x02});
    EXPECT_EQ(rangeMessage([&] { PortId(&in, Qim::StreamBogon{}); }), portRange);
    // The position moves on even though the constructor threw, so the next read starts at 0x02 and
    // succeeds.
    EXPECT_EQ(in.position(), 1u);  // the bad byte was consumed
    EXPECT_EQ(PortId(&in, Qim::StreamBogon{}), PortId(2));
}
