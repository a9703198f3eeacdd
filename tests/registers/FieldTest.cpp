// SPDX-License-Identifier: MIT
#include "AllRegisters.h"

#include <gtest/gtest.h>

#include <linux/mii.h>

using namespace ZovIvidov;

namespace {

// The largest number a field of type T holds (for an enumeration, whether
// or not it names it).
template <class T>
T largest() {
    // An enumeration two bits wide gives (1 << 2) - 1 = 3. The width must stay below 32, or the
    // shift is undefined. For an integer narrower than int, ~ works on the promoted value, and the
    // cast brings it back to T.
    if constexpr (std::is_enum_v<T>) return static_cast<T>((1u << detail::EnumInfo<T>::fieldBits) - 1);
    else if constexpr (std::is_integral_v<T>) return static_cast<T>(~T{0});
    else return T(T::max);
}

}  // namespace

// Over all 65,536 low words and a few upper-bit patterns: writing a field's
// largest number sets exactly its bits, writing 0 clears exactly them, a
// read gives the bits back, and bits 31..16 always survive.
TEST(RegisterFields, WritesChangeExactlyTheFieldsBits) {
    // The upper halves are all clear, all set, the top bit alone, bit 16 alone just above the
    // fields, and a mixed pattern, so a write that spills upward or drops high bits shows.
    const U32 uppers[] = {0x00000000u, 0xffff0000u, 0x80000000u, 0x00010000u, 0x5a5a0000u};
    ZovTest::forEachRegister([&](auto r) {
        using R = decltype(r);
        ZovTest::forEachAttribute<R>([&](auto a) {
            using A = decltype(a);
            // The test must be constexpr: the body uses A::hi, A::lo and A::write, and is compiled
            // only for attributes that are plain fields.
            if constexpr (A::kind == detail::AttrKind::field) {
                SCOPED_TRACE(std::string(R::qimShortName) + "." + A::name);
                using T = typename A::Type;
                // The field's mask within the word. For hi 15 and lo 14 it is (1 << 2) - 1 = 3,
                // moved up to 0xc000.
                const U32 bits = ((1u << (A::hi - A::lo + 1)) - 1) << A::lo;
                // Counted per field over all the upper patterns. After five failures the inner
                // loop stops, and it ends at once for the remaining patterns, so a broken field
                // doesn't print hundreds of thousands of messages.
                int failures = 0;
                for (U32 upper : uppers) {
                    for (U32 low = 0; low <= 0xffff && failures < 5; ++low) {
                        const U32 word = upper | low;
                        R v(word);
                        // Read before either write, while v still holds the original word. With
                        // the mask 0xc000, the word 0x8000 must read as 2.
                        const bool readOk = detail::numberOf(A::get(v)) == (word & bits) >> A::lo;
                        A::write(v, largest<T>());
                        const bool setOk = v.value() == (word | bits) && detail::numberOf(A::get(v)) == detail::numberOf(largest<T>());
                        // This write starts from the word with the field full, so clearing is put
                        // to the test even where the original field was already 0.
                        A::write(v, T{});
                        const bool clearOk = v.value() == (word & ~bits);
                        if (!(readOk && setOk && clearOk)) {
                            ++failures;
                            ADD_FAILURE() << "word 0x" << std::hex << word << " read " << readOk << " set " << setOk
                                          << " clear " << clearOk;
                        }
                    }
                }
            }
        });
    });
}

TEST(RegisterFields, DefaultHasEveryFieldZero) {
    ZovTest::forEachRegister([](auto r) {
        using R = decltype(r);
        EXPECT_EQ(R().value(), 0u);
        ZovTest::forEachAttribute<R>([](auto a) {
            using A = decltype(a);
            // Only plain fields are held to zero. A computed reading need not be: Temperature
            // gives -25 for the word 0.
            if constexpr (A::kind == detail::AttrKind::field) {
                EXPECT_EQ(detail::numberOf(A::get(R())), 0u) << A::name;
            }
        });
    });
}

TEST(RegisterFields, NamedAccessorsFollowTheExamples) {
    // Setting reset adds bit 15, 0x8000, giving 0x18345. Bit 16 lies above the fields and must
    // survive, and bit 8 is read back as duplex.
    CopperControl c(0x10345);  // bits 16, 9, 8, 6, 2, 0
    c.resetIs(U1(1));
    EXPECT_EQ(c.value(), 0x18345u);
    EXPECT_EQ(c.duplex(), U1(1));

    // Clearing reserved removes bits 7 to 0, leaving 0xff00; clearing testMode then removes bits
    // 15 to 13, leaving 0x1f00. The second step builds on the first.
    Control1000BaseT t(0xffff);
    t.reservedIs(0);
    EXPECT_EQ(t.value(), 0xff00u);
    t.testModeIs(U3(0));
    EXPECT_EQ(t.value(), 0x1f00u);

    PeerBaseAdv p(0xffff);
    p.selectorIs(U5(0));
    EXPECT_EQ(p.value(), 0xffe0u);

    CopperStatus1 s(3u << 14);
    EXPECT_EQ(s.speed(), CopperStatus1::copperSpeedInvalid);
    s.speedIs(CopperStatus1::copperSpeed100m);
    EXPECT_EQ(s.value(), 1u << 14);
    // valueIs replaces the whole word, whereas speedIs changes only bits 15 and 14.
    s.valueIs(2u << 14);
    EXPECT_EQ(s.speed(), CopperStatus1::copperSpeed1000m);
    // Unlike SpeedInstance, the setter does not refuse a number without a name: 6 is binary 110,
    // and its low bits 10 make 2, copperSpeed1000m.
    s.speedIs(static_cast<CopperStatus1::Speed>(6));  // cut to its low 2 bits
    EXPECT_EQ(s.speed(), CopperStatus1::copperSpeed1000m);

    QsgmiiSpecificStatus q;
    EXPECT_EQ(q.speed(), QsgmiiSpecificStatus::qsgmiiSpeed10m);

    // Bit 3 borders the three-bit speed field and must stay: 8 + 5 = 0xd.
    MacSpecificControl2 m(1u << 3);
    m.defaultMacSpeedIs(U3(5));
    EXPECT_EQ(m.value(), 0xdu);

    QsgmiiSpecificControl1 qc(0xffff);
    qc.transmitFifoDepthIs(U2(0));
    EXPECT_EQ(qc.value(), 0x3fffu);
    QsgmiiSpecificControl1 qe;
    qe.enhancedQsgmiiIs(U2(3));
    EXPECT_EQ(qe.value(), 0xc0u);

    QsgmiiGlobalControl2 g;
    // Both neighbours are set before the first is cleared, so the result 0x2 shows that clearing
    // bit 0 leaves bit 1 alone.
    g.qsgmiiOutputCrossover01Is(U1(1));
    g.qsgmiiOutputCrossover23Is(U1(1));
    g.qsgmiiOutputCrossover01Is(U1(0));
    EXPECT_EQ(g.value(), 0x2u);

    PeerNpAdv np(1u << 8);
    EXPECT_EQ(np.speed100Full(), U1(1));

    CopperInterruptMask mask(0xffff);
    mask.reservedIs(U1(0));
    EXPECT_EQ(mask.value(), 0xff7fu);
}

// The IEEE registers against the machine's own MII constants.
TEST(RegisterFields, IeeeRegistersSitOnTheMiiBits) {
    // Each setter runs on a register that starts at zero, and the whole word is compared, so a
    // field that is misplaced or touches a further bit fails.
    auto bit = [](auto setField, unsigned mii) {
        EXPECT_EQ(setField(), static_cast<U32>(mii));
    };
    // Turns a pointer to a one-bit setter into a function that builds a fresh register, sets that
    // field to 1 and returns the word. The helpers below do the same for their own register types.
    auto cc = [](auto member) {
        return [member] { CopperControl c; (c.*member)(U1(1)); return c.value(); };
    };
    bit(cc(&CopperControl::resetIs), BMCR_RESET);
    bit(cc(&CopperControl::loopbackIs), BMCR_LOOPBACK);
    // The speed selection is split over two separate bits, 13 here and 6 for speedSelectMsb, so
    // each half is checked on its own.
    bit(cc(&CopperControl::speedSelectLsbIs), BMCR_SPEED100);
    bit(cc(&CopperControl::anegEnableIs), BMCR_ANENABLE);
    bit(cc(&CopperControl::powerDownIs), BMCR_PDOWN);
    bit(cc(&CopperControl::restartAnegIs), BMCR_ANRESTART);
    bit(cc(&CopperControl::duplexIs), BMCR_FULLDPLX);
    bit(cc(&CopperControl::speedSelectMsbIs), BMCR_SPEED1000);

    auto cs = [](auto member) {
        return [member] { CopperStatus c; (c.*member)(U1(1)); return c.value(); };
    };
    bit(cs(&CopperStatus::anegCompleteIs), BMSR_ANEGCOMPLETE);
    bit(cs(&CopperStatus::remoteFaultLhIs), BMSR_RFAULT);
    bit(cs(&CopperStatus::linkStatusLlIs), BMSR_LSTATUS);
    bit(cs(&CopperStatus::jabberLhIs), BMSR_JCD);

    auto pb = [](auto member) {
        return [member] { PeerBaseAdv c; (c.*member)(U1(1)); return c.value(); };
    };
    bit(pb(&PeerBaseAdv::nextPageIs), LPA_NPAGE);
    bit(pb(&PeerBaseAdv::ackIs), LPA_LPACK);
    bit(pb(&PeerBaseAdv::remoteFaultIs), LPA_RFAULT);
    bit(pb(&PeerBaseAdv::asymPauseIs), LPA_PAUSE_ASYM);
    bit(pb(&PeerBaseAdv::pauseIs), LPA_PAUSE_CAP);
    bit(pb(&PeerBaseAdv::speed100T4Is), LPA_100BASE4);
    bit(pb(&PeerBaseAdv::speed100FullIs), LPA_100FULL);
    bit(pb(&PeerBaseAdv::speed100HalfIs), LPA_100HALF);
    bit(pb(&PeerBaseAdv::speed10FullIs), LPA_10FULL);
    bit(pb(&PeerBaseAdv::speed10HalfIs), LPA_10HALF);
    // The selector is five bits wide and its setter takes a U5, so it can't go through pb. All its
    // bits are set to match the whole mask.
    bit([] { PeerBaseAdv c; c.selectorIs(U5(0x1f)); return c.value(); }, LPA_SLCT);

    auto ct = [](auto member) {
        return [member] { Control1000BaseT c; (c.*member)(U1(1)); return c.value(); };
    };
    bit(ct(&Control1000BaseT::masterSlaveConfigEnIs), CTL1000_ENABLE_MASTER);
    bit(ct(&Control1000BaseT::masterSlaveConfigValIs), CTL1000_AS_MASTER);
    bit(ct(&Control1000BaseT::portTypeIs), CTL1000_PREFER_MASTER);
    bit(ct(&Control1000BaseT::speed1000fullIs), ADVERTISE_1000FULL);
    bit(ct(&Control1000BaseT::speed1000halfIs), ADVERTISE_1000HALF);

    auto st = [](auto member) {
        return [member] { Status1000BaseT c; (c.*member)(U1(1)); return c.value(); };
    };
    bit(st(&Status1000BaseT::masterSlaveConfigFaultIs), LPA_1000MSFAIL);
    bit(st(&Status1000BaseT::resolvedToMasterIs), LPA_1000MSRES);
    bit(st(&Status1000BaseT::localReceiverOkIs), LPA_1000LOCALRXOK);
    bit(st(&Status1000BaseT::remoteReceiverOkIs), LPA_1000REMRXOK);
    bit(st(&Status1000BaseT::linkPartner1000FullIs), LPA_1000FULL);
    bit(st(&Status1000BaseT::linkPartner1000HalfIs), LPA_1000HALF);
    // The error count is eight bits wide, so it too is written directly, and is compared with a
    // literal mask for bits 7 to 0.
    bit([] { Status1000BaseT c; c.idleErrorCountIs(0xff); return c.value(); }, 0xffu);
}

TEST(RegisterComparison, OrdersByTheUnsignedWord) {
    // The words sit on both sides of the 16-bit and sign boundaries. A signed comparison would put
    // 0x80000000 below 0x7fffffff and fail.
    const U32 words[] = {0, 1, 0x7fff, 0xffff, 0x10000, 0x7fffffff, 0x80000000u, 0xffffffffu};
    for (U32 x : words) {
        for (U32 y : words) {
            const CopperStatus a(x), b(y);
            EXPECT_EQ(a == b, x == y);
            EXPECT_EQ(a != b, x != y);
            EXPECT_EQ(a < b, x < y);
            EXPECT_EQ(a <= b, x <= y);
            EXPECT_EQ(a > b, x > y);
            EXPECT_EQ(a >= b, x >= y);
            EXPECT_EQ(a <= b, b >= a);
            EXPECT_EQ(a < b, b > a);
        }
    }
    // Upper bits count: equal fields, unequal values.
    EXPECT_NE(CopperControl(0x10000), CopperControl(0));
    EXPECT_GT(CopperControl(0x80000000u), CopperControl(1));
}

TEST(Temperature, ReadsTheLowByteMinus25) {
    struct Case {
        U32 word;
        S16 temperature;
        bool valid;
    };
    // The word 0x1f32 has the low byte 0x32, which is 50, so it reads 25; the bits above don't
    // count. A low byte of 0 reads -25 and is not valid, even with all higher bits set. The top
    // reading, 230, would not fit a signed byte.
    const Case cases[] = {
        {0, -25, false}, {25, 0, true}, {255, 230, true}, {0x1f32, 25, true}, {0xffffff00u, -25, false},
    };
    for (const Case& c : cases) {
        Temperature t(c.word);
        EXPECT_EQ(t.temperature(), c.temperature) << c.word;
        EXPECT_EQ(t.valid(), c.valid) << c.word;
    }
    // Filling the two sampling fields sets bits 12 to 8, right above the reading. The low byte
    // stays 50, so the temperature is still 25 and valid.
    Temperature t(50);
    t.samplesToAvgIs(U2(3));
    t.samplingRateIs(U3(7));
    EXPECT_EQ(t.value() & 0x1f00u, 0x1f00u);
    EXPECT_EQ(t.temperature(), 25);
    EXPECT_TRUE(t.valid());
}
