// SPDX-License-Identifier: MIT
// Page-safe access over a fake PHY of the test's own: the exact accesses
// made, and the page register put back on every path, a failing select, a
// failing access and a failing restore among them, whether the caller's
// function fails by its result or by raising.
#include <ZovIvidov/PageSafeAccess.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace ZovIvidov;

namespace {

// A paged PHY: register 22 selects the page, every other register is a
// word of the page selected, but registers 13 and 14 of page 0, which reach
// the MMDs' registers: 13 the function (bits 15:14) and the device (bits
// 4:0), 14 the device's latched address in address function, else the
// data there, the address moved on after a data access in a post-increment
// function.  Each access is logged ("r 22 -> 0x0006", "w 22 <- 0x0002");
// the access numbered `failAt` fails, by an error result or by an
// exception; a third party's doing runs after `meanwhileAt` accesses.
class FakePhy {
public:
    // The two ways a callback can fail: returning -5, or throwing std::runtime_error.
    enum class Failure { result, exception };

    FakePhy(unsigned page, std::map<std::pair<unsigned, unsigned>, Qim::U16> words)
        : page_(page), words_(std::move(words)) {}

    // Both callbacks capture this, so the FakePhy must stay in place and outlive the returned
    // object. The tests declare the phy first for that reason.
    PageSafeAccess access() {
        return PageSafeAccess([this](unsigned reg) { return read(reg); },
                              [this](unsigned reg, Qim::U16 word) { return write(reg, word); });
    }

    PageSafeAccess unpaged() {
        return PageSafeAccess::unpaged([this](unsigned reg) { return read(reg); },
                                       [this](unsigned reg, Qim::U16 word) { return write(reg, word); });
    }

    void failAt(std::size_t access, Failure how) {
        failAt_ = access;
        how_ = how;
    }
    void meanwhile(std::size_t accesses, std::function<void(FakePhy&)> doing) {
        meanwhileAt_ = accesses;
        meanwhile_ = std::move(doing);
    }

    const std::vector<std::string>& log() const { return log_; }
    unsigned page() const { return page_; }
    void selectPage(unsigned page) { page_ = page; }

    Qim::U16 control = 0x0003;                                     // register 13
    std::map<unsigned, Qim::U16> address = {{3, 0x0010}, {7, 0x0000}};  // each device's latched address
    std::map<std::pair<unsigned, unsigned>, Qim::U16> mmd = {{{7, 60}, 0x0006}, {{3, 0x8000}, 0x0000}};

private:
    void thirdParty() {
        if (meanwhile_ && log_.size() == meanwhileAt_) std::exchange(meanwhile_, nullptr)(*this);
    }
    // Register 13 or 14 of page 0.
    Qim::U16 window(unsigned reg, bool write, Qim::U16 word) {
        const unsigned device = control & 0x1fu, function = control >> 14;
        if (reg == 13) return write ? control = word : control;
        if (function == 0) return write ? address[device] = word : address[device];
        Qim::U16& data = mmd[{device, address[device]}];
        if (write) data = word;
        else word = data;
        if (function == 2 || (function == 3 && write)) ++address[device];
        return word;
    }
    bool failing(const std::string& what) {
        if (log_.size() + 1 != failAt_) return false;
        log_.push_back(what + " failed");
        if (how_ == Failure::exception) throw std::runtime_error("bus fault");
        return true;
    }
    static std::string hex(unsigned word) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%04x", word);
        return text;
    }
    int read(unsigned reg) {
        thirdParty();
        if (failing("r " + std::to_string(reg))) return -5;
        const unsigned word = reg == 22                                   ? page_
                              : page_ == 0 && (reg == 13 || reg == 14) ? window(reg, false, 0)
                                                                         : words_.at({page_, reg});
        log_.push_back("r " + std::to_string(reg) + " -> " + hex(word));
        return static_cast<int>(word);
    }
    int write(unsigned reg, Qim::U16 word) {
        thirdParty();
        if (failing("w " + std::to_string(reg) + " <- " + hex(word))) return -5;
        log_.push_back("w " + std::to_string(reg) + " <- " + hex(word));
        if (reg == 22) page_ = word;
        else if (page_ == 0 && (reg == 13 || reg == 14)) window(reg, true, word);
        else words_[{page_, reg}] = word;
        return 0;
    }

    unsigned page_;
    std::map<std::pair<unsigned, unsigned>, Qim::U16> words_;
    std::vector<std::string> log_;
    std::size_t failAt_ = 0;
    Failure how_ = Failure::result;
    std::size_t meanwhileAt_ = 0;
    std::function<void(FakePhy&)> meanwhile_;
};

FakePhy onPage6() {
    return FakePhy(6, {{{0, 0}, 0x1140},
                       {{0, 1}, 0x796d},
                       {{2, 19}, 0x008c},
                       {{2, 21}, 0x1046},
                       {{6, 27}, 0x003c}});
}

using Log = std::vector<std::string>;

}  // namespace

TEST(PageSafeAccess, SelectsAccessesAndPutsThePageBack) {
    FakePhy phy = onPage6();
    {
        PageSafeAccess access = phy.access();
        EXPECT_EQ(access.read(Clause22Address(2, 19)).value(), 0x008c);
        EXPECT_EQ(access.write(Clause22Address(2, 21), 0x1045).value(), 0x1045);
        EXPECT_EQ(access.pageFound(), 6);
        EXPECT_EQ(access.restore().value(), 6);
        EXPECT_FALSE(access.pageFound());  // forgotten once put back
        EXPECT_TRUE(access.restore());     // nothing more to do
    }
    EXPECT_EQ(phy.log(), (Log{"r 22 -> 0x0006", "w 22 <- 0x0002", "r 19 -> 0x008c", "w 21 <- 0x1045",
                              "w 22 <- 0x0006"}));
}

TEST(PageSafeAccess, TheEndOfTheObjectRestoresAndTheSelectedPageNeedsNoSelection) {
    FakePhy phy = onPage6();
    {
        PageSafeAccess access = phy.access();
        EXPECT_EQ(access.read(Clause22Address(6, 27)).value(), 0x003c);
        EXPECT_EQ(access.read(Clause22Address(0, 1)).value(), 0x796d);
    }
    EXPECT_EQ(phy.log(), (Log{"r 22 -> 0x0006", "r 27 -> 0x003c", "w 22 <- 0x0000", "r 1 -> 0x796d",
                              "w 22 <- 0x0006"}));
    EXPECT_EQ(phy.page(), 6u);
}

TEST(PageSafeAccess, SeveralRegistersAPageAtATimeTheSelectedOneFirst) {
    FakePhy phy = onPage6();
    PageSafeAccess access = phy.access();
    // Taken in this order the places would need a selection for each change of page. Grouped as
    // page 6, then 0, then 2, they need two, while the results keep the order of the places asked
    // for.
    const Clause22Address places[] = {{0, 0}, {2, 19}, {6, 27}, {0, 1}, {2, 21}};
    const std::vector<AccessResult> words = access.read(places);
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[0].value(), 0x1140);
    EXPECT_EQ(words[1].value(), 0x008c);
    EXPECT_EQ(words[2].value(), 0x003c);
    EXPECT_EQ(words[3].value(), 0x796d);
    EXPECT_EQ(words[4].value(), 0x1046);
    // The log is compared while the object is still alive, so the restore has to be explicit here.
    EXPECT_TRUE(access.restore());
    EXPECT_EQ(phy.log(), (Log{"r 22 -> 0x0006", "r 27 -> 0x003c", "w 22 <- 0x0000", "r 0 -> 0x1140",
                              "r 1 -> 0x796d", "w 22 <- 0x0002", "r 19 -> 0x008c", "r 21 -> 0x1046",
                              "w 22 <- 0x0006"}));
}

// Enough registers that a sort could reorder those of one page: each page's
// are still read in the order asked.
TEST(PageSafeAccess, ManyRegistersOfAPageAreReadInTheOrderAsked) {
    std::map<std::pair<unsigned, unsigned>, Qim::U16> words;
    std::vector<Clause22Address> places;
    for (unsigned i = 0; i < 40; ++i) {
        const auto page = static_cast<Qim::U8>(i % 2 == 0 ? 3 : 5);
        const auto reg = static_cast<Qim::U8>((i * 7) % 21);  // not in register order
        words[{page, reg}] = static_cast<Qim::U16>(0x100 + i);
        places.push_back({page, reg});
    }
    FakePhy phy(0, words);
    PageSafeAccess access = phy.access();
    const std::vector<AccessResult> results = access.read(places);
    ASSERT_EQ(results.size(), places.size());
    Log expected{"r 22 -> 0x0000"};
    for (const unsigned page : {3u, 5u}) {
        expected.push_back("w 22 <- 0x000" + std::to_string(page));
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (places[i].page() != page) continue;
            const Qim::U16 word = words.at({page, places[i].offset()});
            EXPECT_EQ(results[i].value(), word) << i;
            char text[8];
            std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(word));
            expected.push_back("r " + std::to_string(places[i].offset()) + " -> " + text);
        }
    }
    expected.push_back("w 22 <- 0x0000");
    EXPECT_TRUE(access.restore());
    EXPECT_EQ(phy.log(), expected);
}

TEST(PageSafeAccess, ThePageRegisterAsItStandsAndAPageSelectedByHandStays) {
    FakePhy phy = onPage6();
    {
        PageSafeAccess access = phy.access();
        EXPECT_EQ(access.read(Clause22Address(4, 22)).value(), 6);  // on every page
        // Writing register 22 by hand replaces the page to go back to, so the end of the object
        // writes nothing.
        EXPECT_EQ(access.write(Clause22Address(0, 22), 0).value(), 0);
        EXPECT_EQ(access.pageFound(), 0);
    }
    EXPECT_EQ(phy.log(), (Log{"r 22 -> 0x0006", "w 22 <- 0x0000"}));
    EXPECT_EQ(phy.page(), 0u);
}

// Each failure, as a result and as an exception: the access at that number
// fails, what the call reports is that failure, and the page register is
// put back whenever it was changed.
TEST(PageSafeAccess, EveryFailureIsReportedAndThePageStillPutBack) {
    struct Case {
        const char* what;
        std::size_t failAt;
        Log log;
    };
    // The numbers follow the log of a plain read of 2:19. If the first access fails, no page is
    // known and nothing is put back; if the selection fails, the old page is written all the same.
    const Case cases[] = {
        {"reading the page register", 1, {"r 22 failed"}},
        {"selecting the page", 2, {"r 22 -> 0x0006", "w 22 <- 0x0002 failed", "w 22 <- 0x0006"}},
        {"the access", 3, {"r 22 -> 0x0006", "w 22 <- 0x0002", "r 19 failed", "w 22 <- 0x0006"}},
        {"putting the page back", 4, {"r 22 -> 0x0006", "w 22 <- 0x0002", "r 19 -> 0x008c", "w 22 <- 0x0006 failed"}},
    };
    for (const FakePhy::Failure how : {FakePhy::Failure::result, FakePhy::Failure::exception}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (how == FakePhy::Failure::result ? " (result)" : " (exception)"));
            FakePhy phy = onPage6();
            phy.failAt(c.failAt, how);
            {
                PageSafeAccess access = phy.access();
                const AccessResult read = access.read(Clause22Address(2, 19));
                const AccessResult restored = access.restore();
                // Only in case 4 does the read succeed, and the failure then comes from restore().
                const AccessResult& failed = c.failAt == 4 ? restored : read;
                EXPECT_FALSE(failed.ok());
                if (how == FakePhy::Failure::result) {
                    EXPECT_EQ(failed.error(), -5);
                    EXPECT_THROW(failed.value(), AccessError);
                } else {
                    // A thrown failure is kept in the result, and value() raises it again with its
                    // own type.
                    EXPECT_THROW(failed.value(), std::runtime_error);
                }
                EXPECT_EQ(c.failAt == 4, read.ok());
                EXPECT_EQ(c.failAt != 4, restored.ok());
            }
            // The end of the object does not try a failed restore again.
            EXPECT_EQ(phy.log(), c.log);
        }
    }
}

TEST(PageSafeAccess, AFailedRegisterOfSeveralLeavesTheOthersRead) {
    FakePhy phy = onPage6();
    // Accesses 1 and 2 read register 22 and select page 0. The selection still holds after the
    // failure, so 0:1 is read without another.
    phy.failAt(3, FakePhy::Failure::exception);  // 0:0, after the page's selection
    PageSafeAccess access = phy.access();
    const Clause22Address places[] = {{0, 0}, {2, 19}, {0, 1}};
    const std::vector<AccessResult> words = access.read(places);
    EXPECT_FALSE(words[0].ok());
    EXPECT_EQ(words[1].value(), 0x008c);
    EXPECT_EQ(words[2].value(), 0x796d);
    EXPECT_TRUE(access.restore());
    EXPECT_EQ(phy.log(), (Log{"r 22 -> 0x0006", "w 22 <- 0x0000", "r 0 failed", "r 1 -> 0x796d", "w 22 <- 0x0002",
                              "r 19 -> 0x008c", "w 22 <- 0x0006"}));
}

TEST(PageSafeAccess, APageThatCannotBeSelectedIsTriedOnce) {
    FakePhy phy = onPage6();
    // Page 6 is already selected, so 6:27 is read as access 2, before this selection. Both places
    // on page 2 report the one failed attempt.
    phy.failAt(3, FakePhy::Failure::result);  // selecting page 2
    PageSafeAccess access = phy.access();
    const Clause22Address places[] = {{2, 19}, {2, 21}, {6, 27}};
    const std::vector<AccessResult> words = access.read(places);
    EXPECT_EQ(words[0].error(), -5);
    EXPECT_EQ(words[1].error(), -5);
    EXPECT_EQ(words[2].value(), 0x003c);
    EXPECT_TRUE(access.restore());
    // The selection failed: where the PHY is now is read again before the
    // next page, and it is put back whatever happened.
    EXPECT_EQ(phy.log(), (Log{"r 22 -> 0x0006", "r 27 -> 0x003c", "w 22 <- 0x0002 failed", "w 22 <- 0x0006"}));
}

TEST(PageSafeAccess, AReadWiderThanARegisterIsAFailure) {
    // 0x10000 is one more than 16 bits can hold. The lambda gives it for every register, the page
    // register included.
    PageSafeAccess access([](unsigned) { return 0x10000; }, [](unsigned, Qim::U16) { return 0; });
    const AccessResult r = access.read(Clause22Address(0, 1));
    EXPECT_FALSE(r.ok());
    try {
        // value() has to throw here; the line after it is reached only if it does not.
        r.value();
        ADD_FAILURE() << "no failure";
    } catch (const Qim::RangeException& e) {
        EXPECT_EQ(e.message(), "the PHY read gave 0x10000, which is wider than a 16-bit register");
    }
    EXPECT_EQ(AccessError(-110).message(), "the PHY access failed with error -110");
}

// An MMD register over Clause 22: registers 13 and 14 of page 0.  What 13
// and each device's address hold is followed, so that a device whose
// address is known needs no address again; the address of the device 13
// named (3) is read before it changes, and put back with 13 before the
// page register.  Device 7's address is no one else's window: it stays.
TEST(PageSafeAccess, AnMmdRegisterThroughRegisters13And14) {
    FakePhy phy = onPage6();
    {
        PageSafeAccess access = phy.access();
        EXPECT_EQ(access.readMmd(7, 60).value(), 0x0006);
        EXPECT_TRUE(access.writeMmd(3, 0x8000, 0x1140));
        EXPECT_EQ(access.readMmd(7, 60).value(), 0x0006);
        EXPECT_EQ(access.mmdControlFound(), 0x0003);
        EXPECT_EQ(access.mmdAddressFound(), 0x0010);
        EXPECT_TRUE(access.restore());
        EXPECT_FALSE(access.mmdControlFound());
        EXPECT_FALSE(access.mmdAddressFound());
    }
    EXPECT_EQ(phy.log(), (Log{"r 22 -> 0x0006", "w 22 <- 0x0000", "r 13 -> 0x0003", "w 13 <- 0x0007",
                              "w 14 <- 0x003c", "w 13 <- 0x4007", "r 14 -> 0x0006", "w 13 <- 0x0003",
                              "r 14 -> 0x0010", "w 14 <- 0x8000", "w 13 <- 0x4003", "w 14 <- 0x1140",
                              "w 13 <- 0x4007", "r 14 -> 0x0006", "w 13 <- 0x0003", "w 14 <- 0x0010",
                              "w 22 <- 0x0006"}));
    EXPECT_EQ((phy.mmd[{3, 0x8000}]), 0x1140);
    EXPECT_EQ(phy.control, 0x0003);
    EXPECT_EQ(phy.address[3], 0x0010);
    EXPECT_EQ(phy.address[7], 60);

    FakePhy failing = onPage6();
    failing.failAt(6, FakePhy::Failure::result);  // the data's function into 13
    {
        PageSafeAccess access = failing.access();
        EXPECT_EQ(access.readMmd(7, 60).error(), -5);
        EXPECT_TRUE(access.restore());
        EXPECT_EQ(access.readMmd(32, 0).exception() != nullptr, true);  // no such device
    }
    EXPECT_EQ(failing.log(), (Log{"r 22 -> 0x0006", "w 22 <- 0x0000", "r 13 -> 0x0003", "w 13 <- 0x0007",
                                  "w 14 <- 0x003c", "w 13 <- 0x4007 failed", "w 13 <- 0x0003", "w 22 <- 0x0006"}));
}

// Register 13 found as "data, no post-increment" for device 7 at address
// 0x0010, and device 7's register 60 read: each access of the session fails
// in turn.  Whatever a failure leaves unknown is set again, the address is
// put back when it was changed, then 13, then the page, each tried whatever
// failed before; the first failure is what its call reports.
TEST(PageSafeAccess, AFailureMidwayStillPutsBackTheAddressAnd13) {
    const Log whole = {"r 22 -> 0x0006", "w 22 <- 0x0000", "r 13 -> 0x4007", "w 13 <- 0x0007", "r 14 -> 0x0010",
                       "w 14 <- 0x003c", "w 13 <- 0x4007", "r 14 -> 0x0006", "w 13 <- 0x0007", "w 14 <- 0x0010",
                       "w 13 <- 0x4007", "w 22 <- 0x0006"};
    enum Step { theAccess, theAddress, register13, thePage, none };
    struct Case {
        std::size_t failAt;
        Step failed;
        Log after;  // the accesses after the failed one
    };
    const Case cases[] = {
        {0, none, {}},
        {5, theAccess, {"w 13 <- 0x4007", "w 22 <- 0x0006"}},  // the address unread: 13 alone
        {6, theAccess, {"w 14 <- 0x0010", "w 13 <- 0x4007", "w 22 <- 0x0006"}},  // 13 is known to be 0x0007
        {7, theAccess, {"w 13 <- 0x0007", "w 14 <- 0x0010", "w 13 <- 0x4007", "w 22 <- 0x0006"}},
        {8, theAccess, {"w 13 <- 0x0007", "w 14 <- 0x0010", "w 13 <- 0x4007", "w 22 <- 0x0006"}},
        {9, theAddress, {"w 13 <- 0x4007", "w 22 <- 0x0006"}},
        {10, theAddress, {"w 13 <- 0x4007", "w 22 <- 0x0006"}},
        {11, register13, {"w 22 <- 0x0006"}},
        {12, thePage, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        FakePhy phy = onPage6();
        phy.control = 0x4007;
        phy.address[7] = 0x0010;
        phy.failAt(c.failAt, FakePhy::Failure::result);
        PageSafeAccess access = phy.access();
        const AccessResult results[] = {access.readMmd(7, 60), access.restoreMmdAddress(),
                                        access.restoreMmdControl(), access.restorePage()};
        for (int step = theAccess; step < none; ++step) EXPECT_EQ(results[step].ok(), step != c.failed) << step;
        Log expected = whole;
        if (c.failAt != 0) {
            expected.resize(c.failAt);
            std::string& failed = expected.back();
            failed = failed.substr(0, failed[0] == 'r' ? failed.find(" ->") : failed.size()) + " failed";
            expected.insert(expected.end(), c.after.begin(), c.after.end());
        }
        EXPECT_EQ(phy.log(), expected);
    }
}

// Once restore() was tried, the page register and register 13 are read
// afresh: a page and a word of 13 that a third party (the driver) set
// between two sessions are what the second puts back.
TEST(PageSafeAccess, EachSessionFindsThePageAndRegister13Afresh) {
    FakePhy phy = onPage6();
    phy.control = 0x4007;
    phy.address[7] = 0x0010;
    phy.meanwhile(14, [](FakePhy& p) {
        p.selectPage(1);
        p.control = 0x0003;
    });
    PageSafeAccess access = phy.access();
    for (int session = 0; session < 2; ++session) {
        EXPECT_EQ(access.read(Clause22Address(2, 19)).value(), 0x008c);
        EXPECT_EQ(access.readMmd(7, 60).value(), 0x0006);
        EXPECT_TRUE(access.restore());
    }
    EXPECT_EQ(phy.log(), (Log{"r 22 -> 0x0006", "w 22 <- 0x0002", "r 19 -> 0x008c", "w 22 <- 0x0000",
                              "r 13 -> 0x4007", "w 13 <- 0x0007", "r 14 -> 0x0010", "w 14 <- 0x003c",
                              "w 13 <- 0x4007", "r 14 -> 0x0006", "w 13 <- 0x0007", "w 14 <- 0x0010",
                              "w 13 <- 0x4007", "w 22 <- 0x0006",
                              // the third party: page 1, 13 = 0x0003
                              "r 22 -> 0x0001", "w 22 <- 0x0002", "r 19 -> 0x008c", "w 22 <- 0x0000",
                              "r 13 -> 0x0003", "w 13 <- 0x0007", "w 14 <- 0x003c", "w 13 <- 0x4007",
                              "r 14 -> 0x0006", "w 13 <- 0x0003", "w 22 <- 0x0001"}));
    EXPECT_EQ(phy.page(), 1u);
    EXPECT_EQ(phy.control, 0x0003);
}

TEST(PageSafeAccess, Clause45ReachesTheFlatAddressAndSelectsNoPage) {
    // The lambdas hold the log by reference, so it is declared outside the block that ends the
    // access object.
    Log log;
    {
        PageSafeAccess access = PageSafeAccess::clause45(
            [&](unsigned device, unsigned reg) {
                log.push_back("r " + std::to_string(device) + "." + std::to_string(reg));
                return 0x1234;
            },
            [&](unsigned device, unsigned reg, Qim::U16 word) {
                log.push_back("w " + std::to_string(device) + "." + std::to_string(reg) + " " + std::to_string(word));
                return 0;
            });
        EXPECT_TRUE(access.isClause45());
        EXPECT_EQ(access.read(Clause22Address(2, 19)).value(), 0x1234);
        EXPECT_TRUE(access.write(Clause22Address(6, 27), 7));
        EXPECT_EQ(access.readMmd(7, 60).value(), 0x1234);
        EXPECT_TRUE(access.restore());
    }
    // 2:19 becomes register 0x8000 + 2 * 32 + 19 = 32851 of device 3, while the MMD read passes 7
    // and 60 through directly. With no page selected, restore() and the end of the object add no
    // line.
    EXPECT_EQ(log, (Log{"r 3.32851", "w 3.32987 7", "r 7.60"}));  // 0x8053 and 0x80db
}

// A PHY without pages: nothing but the register named (and 13 and 14 for
// an MMD's register) is touched, register 22 an ordinary one, and no place
// on another page than 0 is reached.
TEST(PageSafeAccess, UnpagedTouchesNoRegisterButTheOneNamed) {
    FakePhy phy(0, {{{0, 1}, 0x796d}, {{0, 17}, 0x8c00}});
    {
        PageSafeAccess access = phy.unpaged();
        EXPECT_FALSE(access.isPaged());
        EXPECT_EQ(access.read(Clause22Address(0, 17)).value(), 0x8c00);
        const Clause22Address places[] = {{0, 1}, {0, 22}};
        const std::vector<AccessResult> words = access.read(places);
        EXPECT_EQ(words[0].value(), 0x796d);
        EXPECT_EQ(words[1].value(), 0);  // the fake's page, read as any register
        EXPECT_TRUE(access.readMmd(7, 60));
        const AccessResult paged = access.read(Clause22Address(2, 19));
        ASSERT_FALSE(paged);
        try {
            paged.value();
            ADD_FAILURE() << "accepted";
        } catch (const Qim::RangeException& e) {
            EXPECT_STREQ(e.message().charPtr(), "a PHY without pages has no page 2");
        }
        EXPECT_TRUE(access.restore());
        EXPECT_FALSE(access.pageFound());
    }
    EXPECT_EQ(phy.log(), (Log{"r 17 -> 0x8c00", "r 1 -> 0x796d", "r 22 -> 0x0000", "r 13 -> 0x0003",
                              "w 13 <- 0x0007", "w 14 <- 0x003c", "w 13 <- 0x4007", "r 14 -> 0x0006",
                              "w 13 <- 0x0003"}));
}
