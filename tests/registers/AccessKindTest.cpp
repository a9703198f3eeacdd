// The access kinds of the registers laid out by IEEE 802.3 Clause 22,
// against the standard's own tables (22.2.4 and 40.5.1.1), keyed by bit
// so that they are written independently of the rows' names; and the
// vendor registers' rule: latched by name, status registers read only,
// the rest read-write.
#include "AllRegisters.h"

#include <gtest/gtest.h>

#include <map>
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

bool isIeeeLayout(std::string_view name) {
    for (std::string_view r : {"CopperControl", "CopperStatus", "PeerBaseAdv", "PeerNpAdv", "Control1000BaseT",
                               "Status1000BaseT"}) {
        if (r == name) return true;
    }
    return false;
}

bool isStatusRegister(std::string_view name) {
    return name == "CopperStatus1" || name == "QsgmiiSpecificStatus" || name == "MacStatus";
}

}  // namespace

TEST(AccessKinds, EveryFieldAsTheStandardOrTheVendorRuleHasIt) {
    std::size_t ieee = 0;
    for (const RegisterLayout* r : registerLayouts()) {
        const std::string name(r->shortName);
        for (const FieldLayout& f : r->fields) {
            SCOPED_TRACE(name + "." + std::string(f.name));
            if (isIeeeLayout(name)) {
                ++ieee;
                const auto expected = standard().find({name, f.lo});
                ASSERT_NE(expected, standard().end());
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
    EXPECT_EQ(ieee, 8u + 4u + 12u + 9u + 7u + 7u);  // the six registers' fields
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
