// SPDX-License-Identifier: MIT
#include "AllRegisters.h"

#include <ZovIvidov/RegisterMap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ZovIvidov;

namespace {

// Checks the library's default address map against a second copy of the layout kept by hand, and
// checks that setters change one entry at a time. Rows are matched to the map by position, not
// looked up by name, so they must stay in the order in which forEachAttribute visits the map's
// attributes. The second test goes from register types to map entries, and the third changes a map
// and then restores it.
struct Entry {
    const char* name;
    U8 page, offset;
    // The flat address is 0x38000 + page * 32 + offset: 2:19 gives 0x38000 + 0x40 + 0x13 =
    // 0x38053.
    U32 cl45;
};

// The standard layout, written out here once more on purpose.
const std::vector<Entry> standardMap = {
    {"copperControl", 0, 0, 0x38000},        {"copperStatus", 0, 1, 0x38001},
    {"copperAdv", 0, 4, 0x38004},            {"peerBaseAdv", 0, 5, 0x38005},
    {"peerNpAdv", 0, 8, 0x38008},            {"control1000BaseT", 0, 9, 0x38009},
    {"status1000BaseT", 0, 10, 0x3800a},     {"copperStatus1", 0, 17, 0x38011},
    {"copperInterruptMask", 0, 18, 0x38012}, {"pageReg", 0, 22, 0x38016},
    {"globalIntReg", 0, 23, 0x38017},        {"macStatus", 2, 19, 0x38053},
    {"macSpecificControl2", 2, 21, 0x38055}, {"qsgmiiControl", 4, 0, 0x38080},
    {"qsgmiiStatus", 4, 1, 0x38081},         {"qsgmiiSpecificControl1", 4, 16, 0x38090},
    {"qsgmiiSpecificStatus", 4, 17, 0x38091}, {"qsgmiiGlobalControl1", 4, 26, 0x3809a},
    {"qsgmiiGlobalControl2", 4, 27, 0x3809b}, {"temperature", 6, 27, 0x380db},
};

// Reads through each attribute's static get, in attribute order, so index i here is the same entry
// as index i of standardMap.
std::vector<Clause22Address> entries(const AlaskaAddresses& map) {
    std::vector<Clause22Address> r;
    ZovTest::forEachAttribute<AlaskaAddresses>([&](auto a) { r.push_back(decltype(a)::get(map)); });
    return r;
}

}  // namespace

TEST(AlaskaAddresses, DefaultMapIsTheStandardLayout) {
    const AlaskaAddresses map;
    std::vector<std::string> names;
    // The ids are expected to run on from 2 without a gap, in visiting order.
    int id = 2;
    ZovTest::forEachAttribute<AlaskaAddresses>([&](auto a) {
        using A = decltype(a);
        EXPECT_EQ(A::id, id++);
        names.push_back(A::name);
    });
    const auto got = entries(map);
    // Stops the test on a mismatch, since the loop below indexes both tables with the same i.
    ASSERT_EQ(got.size(), standardMap.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(standardMap[i].name);
        EXPECT_EQ(names[i], standardMap[i].name);
        EXPECT_EQ(got[i], Clause22Address(standardMap[i].page, standardMap[i].offset));
        EXPECT_EQ(got[i].toCl45(), standardMap[i].cl45);
    }
    EXPECT_EQ(map.macStatus().toCl45(), 0x38053u);
}

TEST(AlaskaAddresses, EveryRegisterTypeHasItsEntry) {
    // The entry that a register's row of Types.def names is its place, in
    // the map's table and in the map as data.
    std::vector<std::string> names;
    ZovTest::forEachAttribute<AlaskaAddresses>([&](auto a) { names.push_back(decltype(a)::name); });
    ZovTest::forEachRegister([&](auto r) {
        using R = decltype(r);
        SCOPED_TRACE(R::qimFullName);
        const detail::TypeRow* row = detail::typeRowOf(R::qimFullName);
        ASSERT_NE(row, nullptr);
        // Exactly one match: 0 would be a row naming no entry, 2 an ambiguous name.
        EXPECT_EQ(std::count(names.begin(), names.end(), row->entry), 1) << "the map entry " << row->entry;
        const MapEntry* entry = mapEntryOf(layoutOf<R>());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, row->entry);
    });
}

TEST(AlaskaAddresses, OverridingOneEntryChangesOnlyIt) {
    AlaskaAddresses map;
    const auto before = entries(map);
    map.temperatureIs(Clause22Address(7, 27));
    const auto after = entries(map);
    // The bound leaves out the last entry, temperature, which is the one changed and is checked on
    // its own below.
    for (std::size_t i = 0; i + 1 < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
    EXPECT_EQ(map.temperature(), Clause22Address(7, 27));
    EXPECT_NE(map, AlaskaAddresses());
    map.copperStatusIs(map.copperControl());  // duplicates are accepted
    EXPECT_EQ(map.copperStatus(), map.copperControl());
    // Putting both entries back must make the map equal to a fresh one, so equality goes by the
    // addresses held and not by whether a setter ran.
    map.temperatureIs(Clause22Address(6, 27));
    map.copperStatusIs(Clause22Address(0, 1));
    EXPECT_EQ(map, AlaskaAddresses());
}
