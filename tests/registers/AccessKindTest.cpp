// SPDX-License-Identifier: MIT
// The access kinds of the registers laid out by IEEE 802.3 Clause 22 (those
// the map places at registers 0 to 15 of page 0), against the standard's own tables (22.2.4 and
// 40.5.1.1), keyed by bit so that they are written independently of the
// rows' names; and the vendor registers' rule: latched by name, status
// registers read only, the rest read-write.
#include "AllRegisters.h"

#include <ZovIvidov/RegisterMap.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

using namespace ZovIvidov;

namespace {

// (register, lowest bit of the field) -> access kind, as the standard has it.
const std::map<std::pair<std::string, unsigned>, Access>& standard() {
    static const std::map<std::pair<std::string, unsigned>, Access> kinds = [] {
        std::map<std::pair<std::string, unsigned>, Access> k;
        // Register 0, control: reset and restart auto-negotiation are R/W SC.
        for (unsigned bit : {14u, 13u, 12u, 11u, 8u, 6u}) k[{"CopperControl", bit}] = Access::rw;
        k[{"CopperControl", 15}] = k[{"CopperControl", 9}] = Access::sc;
        // Register 1, status.
        k[{"CopperStatus", 5}] = Access::ro;
        k[{"CopperStatus", 4}] = Access::lh;  // remote fault RO/LH
        k[{"CopperStatus", 2}] = Access::ll;  // link status RO/LL
        k[{"CopperStatus", 1}] = Access::lh;  // jabber detect RO/LH
        // Registers 5 and 8, the link partner's pages: read only.
        for (unsigned bit = 0; bit < 16; ++bit) k[{"PeerBaseAdv", bit}] = k[{"PeerNpAdv", bit}] = Access::ro;
        // Register 9, 1000BASE-T control: read-write.
        for (unsigned bit = 0; bit < 16; ++bit) k[{"Control1000BaseT", bit}] = Access::rw;
        // Register 10, 1000BASE-T status: the fault RO/LH/SC, the idle error
        // count RO/SC (cleared by a read), the rest read only.
        for (unsigned bit = 10; bit < 15; ++bit) k[{"Status1000BaseT", bit}] = Access::ro;
        k[{"Status1000BaseT", 15}] = Access::lh;
        k[{"Status1000BaseT", 0}] = Access::rc;
        return k;
    }();
    return kinds;
}

// Where a failure says to add to the table above.
const char* const table = "the standard table in tests/registers/AccessKindTest.cpp";

bool isStatusRegister(std::string_view name) {
    return name == "CopperStatus1" || name == "QsgmiiSpecificStatus" || name == "MacStatus";
}

}  // namespace

TEST(AccessKinds, EveryFieldAsTheStandardOrTheVendorRuleHasIt) {
    std::set<std::string> ieee;  // the registers Clause 22 lays out
    for (const RegisterLayout* r : registerLayouts()) {
        const std::string name(r->shortName);
        const MapEntry* entry = mapEntryOf(*r);
        ASSERT_NE(entry, nullptr) << name;
        const bool clause22 = entry->page == 0 && entry->offset < 16;
        if (clause22) ieee.insert(name);
        for (const FieldLayout& f : r->fields) {
            SCOPED_TRACE(name + "." + std::string(f.name));
            if (clause22) {
                const auto expected = standard().find({name, f.lo});
                if (expected == standard().end()) {
                    ADD_FAILURE() << name << " is IEEE register " << entry->offset << ": add its field " << f.name
                                  << " (lowest bit " << f.lo << ") with the access kind IEEE 802.3 gives it to "
                                  << table;
                    continue;
                }
                EXPECT_EQ(accessName(f.access), accessName(expected->second));
            } else if (f.name.ends_with("Lh")) {
                EXPECT_EQ(f.access, Access::lh);
            } else if (f.name.ends_with("Ll")) {
                EXPECT_EQ(f.access, Access::ll);
            } else {
                EXPECT_EQ(f.access, isStatusRegister(name) ? Access::ro : Access::rw);
            }
        }
    }
    // The registers of the standard's table are exactly those Clause 22 lays out.
    std::set<std::string> tabled;
    for (const auto& [field, access] : standard()) tabled.insert(field.first);
    EXPECT_EQ(ieee, tabled) << "the registers at page 0, registers 0 to 15 (left) against those of " << table;
}

TEST(AccessKinds, NamesAndWhatEachKindMeans) {
    struct Case {
        Access access;
        const char* name;
        bool readOnly, changesByItself;
    };
    const Case cases[] = {
        {Access::rw, "RW", false, false}, {Access::ro, "RO", true, false}, {Access::lh, "LH", true, true},
        {Access::ll, "LL", true, true},   {Access::rc, "RC", true, true},  {Access::sc, "SC", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(accessName(c.access), c.name);
        EXPECT_EQ(accessNamed(c.name), c.access);
        EXPECT_EQ(isReadOnly(c.access), c.readOnly) << c.name;
        EXPECT_EQ(changesByItself(c.access), c.changesByItself) << c.name;
    }
    EXPECT_EQ(accessNamed("rw"), std::nullopt);
    EXPECT_EQ(accessNamed(""), std::nullopt);
}
