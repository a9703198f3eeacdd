// SPDX-License-Identifier: MIT
// Every register's place and table against the datasheet, written out here
// a second time on purpose: a typo in either shows up as a mismatch, and a
// register added to Types.def is added here by hand.
#include "AllRegisters.h"

#include <ZovIvidov/RegisterMap.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Failure messages print this path, so whoever sees a mismatch knows which table to compare or
// extend.
const char* const sheet = "the datasheet table in tests/registers/LayoutTest.cpp";

// One field as the datasheet gives it. Both bit numbers are inclusive, so a one-bit field such as
// reset has hi == lo == 15.
struct Row {
    std::string name;
    unsigned hi, lo;
};

// A field as the test compares it: "reset 15", "selector 4..0".
std::string text(const std::string& name, unsigned hi, unsigned lo) {
    // The table under test and the datasheet rows both pass through this function, so a failing
    // comparison prints two lists of the same readable form.
    return name + " " + std::to_string(hi) + (hi == lo ? "" : ".." + std::to_string(lo));
}

struct Register {
    unsigned page, offset;  // its place in the default map
    // The order counts, because the lists are compared element by element. PeerNpAdv therefore
    // ends with speed100Full at bit 8, behind bit 0, just as its table does.
    std::vector<Row> fields;
};

// Register name -> its page, its offset and its fields in table order.
const std::map<std::string, Register>& datasheet() {
    // Built once, on the first call. The test calls datasheet() separately for find() and for
    // end(), and those iterators can be compared only because both calls return this same map.
    static const std::map<std::string, Register> layouts = {
        {"CopperControl", {0, 0,
            {{"reset", 15, 15}, {"loopback", 14, 14}, {"speedSelectLsb", 13, 13}, {"anegEnable", 12, 12},
             {"powerDown", 11, 11}, {"restartAneg", 9, 9}, {"duplex", 8, 8}, {"speedSelectMsb", 6, 6}}}},
        {"CopperStatus", {0, 1,
            {{"anegComplete", 5, 5}, {"remoteFaultLh", 4, 4}, {"linkStatusLl", 2, 2}, {"jabberLh", 1, 1}}}},
        {"PeerBaseAdv", {0, 5,
            {{"nextPage", 15, 15}, {"ack", 14, 14}, {"remoteFault", 13, 13}, {"techAbility", 12, 12},
             {"asymPause", 11, 11}, {"pause", 10, 10}, {"speed100T4", 9, 9}, {"speed100Full", 8, 8},
             {"speed100Half", 7, 7}, {"speed10Full", 6, 6}, {"speed10Half", 5, 5}, {"selector", 4, 0}}}},
        {"PeerNpAdv", {0, 8,
            {{"nextPage", 15, 15}, {"ack", 14, 14}, {"messagePage", 13, 13}, {"speed1000Half", 4, 4},
             {"speed1000Full", 3, 3}, {"portType", 2, 2}, {"masterSlaveValue", 1, 1}, {"masterSlaveManualEnable", 0, 0},
             {"speed100Full", 8, 8}}}},
        {"Control1000BaseT", {0, 9,
            {{"testMode", 15, 13}, {"masterSlaveConfigEn", 12, 12}, {"masterSlaveConfigVal", 11, 11},
             {"portType", 10, 10}, {"speed1000full", 9, 9}, {"speed1000half", 8, 8}, {"reserved", 7, 0}}}},
        {"Status1000BaseT", {0, 10,
            {{"masterSlaveConfigFault", 15, 15}, {"resolvedToMaster", 14, 14}, {"localReceiverOk", 13, 13},
             {"remoteReceiverOk", 12, 12}, {"linkPartner1000Full", 11, 11}, {"linkPartner1000Half", 10, 10},
             {"idleErrorCount", 7, 0}}}},
        {"CopperStatus1", {0, 17,
            {{"speed", 15, 14}, {"speedResolved", 11, 11}, {"link", 10, 10}, {"transmitPause", 9, 9},
             {"receivePause", 8, 8}, {"mdiCrossover", 6, 6}, {"downshift", 5, 5}, {"energyDetect", 4, 4},
             {"globalLink", 3, 3}, {"dtePowerStatus", 2, 2}, {"polarity", 1, 1}, {"jabber", 0, 0}}}},
        {"CopperInterruptMask", {0, 18,
            {{"anegError", 15, 15}, {"speedChanged", 14, 14}, {"duplexChanged", 13, 13}, {"pageRcvd", 12, 12},
             {"anegCompleted", 11, 11}, {"linkStatusChanged", 10, 10}, {"symbolError", 9, 9}, {"falseCarrier", 8, 8},
             {"reserved", 7, 7}, {"mdiCrossoverChanged", 6, 6}, {"downshift", 5, 5}, {"copperEnergyDetected", 4, 4},
             {"flpCompleteNoLink", 3, 3}, {"dtePowerDetect", 2, 2}, {"polarityChanged", 1, 1}, {"jabber", 0, 0}}}},
        {"Temperature", {6, 27,
            {{"samplesToAvg", 12, 11}, {"samplingRate", 10, 8}}}},
        {"MacSpecificControl2", {2, 21,
            {{"copperLineLoopback", 14, 14}, {"blockCarrierExtension", 3, 3}, {"defaultMacSpeed", 2, 0}}}},
        {"MacStatus", {2, 19,
            {{"fifoUnderflowLh", 7, 7}, {"fifoIdleInsertedLh", 3, 3}, {"fifoIdleDeletedLh", 2, 2}}}},
        {"QsgmiiSpecificControl1", {4, 16,
            {{"transmitFifoDepth", 15, 14}, {"blockCarrierExtensionBit", 13, 13}, {"qsgmiiLoopback", 12, 12},
             {"forceLinkGood", 10, 10}, {"serialInterfaceAnegBypass", 9, 9}, {"enhancedQsgmii", 7, 6},
             {"powerDownOnK", 1, 1}}}},
        {"QsgmiiSpecificStatus", {4, 17,
            {{"speed", 15, 14}, {"speedResolved", 11, 11}, {"link", 10, 10}, {"autonegBypass", 9, 9},
             {"sync", 5, 5}}}},
        {"QsgmiiGlobalControl1", {4, 26,
            {{"invertInput", 13, 13}, {"invertOutput", 12, 12}, {"globalPowerDown", 11, 11},
             {"raw10BitLineLoopback", 9, 9}}}},
        {"QsgmiiGlobalControl2", {4, 27,
            {{"internalQsgmiiLoopback", 14, 14}, {"matrixMode", 5, 5}, {"qsgmiiOutputCrossover23", 1, 1},
             {"qsgmiiOutputCrossover01", 0, 0}}}},
    };
    return layouts;
}

}  // namespace

// Checks in both directions: the sweep looks up a datasheet row for each register, and the loop at
// the end looks for rows that no register claimed.
TEST(RegisterLayout, EveryTableMatchesTheDatasheet) {
    std::set<std::string> registers;
    // The argument is there for its type: R is taken from it with decltype, and the names, ids and
    // bit positions are static members of the types.
    ZovTest::forEachRegister([&](auto r) {
        using R = decltype(r);
        SCOPED_TRACE(R::qimShortName);
        // Recorded before the first assertion, so a register that fails early is not also reported
        // by the last loop as a row to remove.
        registers.insert(R::qimShortName);
        // A failing ASSERT returns from this lambda, not from the test, so the checks after the
        // sweep still run.
        ASSERT_EQ(std::string(R::qimFullName), std::string("ZovIvidov::") + R::qimShortName);
        std::vector<std::string> fields;
        // Counts across words, fields and computed attributes alike, so a row inserted or dropped
        // anywhere in a table shifts the expected id of each one after it.
        int nextId = 2;
        ZovTest::forEachAttribute<R>([&](auto a) {
            using A = decltype(a);
            EXPECT_EQ(A::id, nextId++) << A::name;  // ids count from 2 in table order
            if constexpr (A::kind == ZovIvidov::detail::AttrKind::word) {
                EXPECT_STREQ(A::name, "value");
            }
            // Computed attributes have their ids checked above but stay out of this list, since
            // the datasheet rows hold bit fields.
            if constexpr (A::kind == ZovIvidov::detail::AttrKind::field) {
                fields.push_back(text(A::name, A::hi, A::lo));
            }
        });
        const auto expected = datasheet().find(R::qimShortName);
        // The iterator must not be dereferenced here, hence the return. The failure is recorded
        // first, and what is skipped is the comparison for this one register.
        if (expected == datasheet().end()) {
            ADD_FAILURE() << "add " << R::qimShortName << " to " << sheet
                          << ": its page, its register and its fields, as the datasheet has them";
            return;
        }
        std::vector<std::string> written;
        for (const Row& f : expected->second.fields) written.push_back(text(f.name, f.hi, f.lo));
        EXPECT_EQ(fields, written) << R::qimShortName << "'s table (left) against its row of " << sheet;
        // Goes from the register's layout to the map entry that holds it. The pointer is
        // dereferenced below, so a null one has to end this register's checks.
        const ZovIvidov::MapEntry* entry = ZovIvidov::mapEntryOf(ZovIvidov::layoutOf<R>());
        ASSERT_NE(entry, nullptr);
        // Page and offset are joined into one string so that a single failure shows the whole
        // place: Temperature compares as "6:27".
        EXPECT_EQ(std::to_string(entry->page) + ":" + std::to_string(entry->offset),
                  std::to_string(expected->second.page) + ":" + std::to_string(expected->second.offset))
            << R::qimShortName << " lives at the map entry " << entry->name << " (left); " << sheet
            << " places it (right)";
    });
    // Catches the opposite mistake, a row left behind after its register was renamed or removed.
    // The set holds a name at most once, so count() is 0 or 1.
    for (const auto& [name, layout] : datasheet()) {
        EXPECT_EQ(registers.count(name), 1u)
            << sheet << " has " << name << ", which no REGISTER row of Types.def is: remove it";
    }
}
