// SPDX-License-Identifier: MIT
// Loads the library in a fresh process (through the probe) and checks what
// loading did: every type registered, and the introspection definitions
// delivered once when the reactor is active, or not at all when it is not.
#include <ZovIvidov/ZovIvidov.h>  // declarations and sizes only; nothing is linked (ZOV_NO_LOAD_ANCHOR)
#include <ZovIvidov/detail/AllTypes.h>  // the rows of Types.def as data

#include <Qim/DefinitionLog.h>
#include <Qim/IntrospectionReactor.h>
#include <Qim/QimType.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Compares what the Qim framework recorded during one dlopen of the probe with the rows of
// Types.def and with call sequences written out by hand. main fixes the mode from its argument,
// records while the probe loads, copies the record into loadLog and then runs the tests, which
// read loadLog but do not change it. One process covers one mode, so the tests of the other mode
// skip themselves. The registry and accessor checks run in both modes and reach the library
// through the probe handle. The last test closes that handle, so tests that need it must come
// before it.
bool activeMode = true;
// Handle from dlopen, set by main before the tests run; TypesOutliveAnUnload closes it and sets it
// to null.
void* probe = nullptr;
// Written once, after recording has stopped, so lookups made by the tests themselves add nothing
// to the counts.
std::vector<std::string> loadLog;  // what the framework received during the load

using Accessor = Qim::QimType* (*)(const char*);

using ZovIvidov::detail::TypeRow;
using ZovIvidov::detail::typeRows;

// The units that register the types: each has its initialiser and routine.
std::size_t unitCount() {
    std::vector<std::string_view> units;
    // Units are told apart by their text, and the rows of one unit need not be adjacent: units a,
    // a, b, a count as 2.
    for (const TypeRow& r : typeRows)
        if (std::find(units.begin(), units.end(), r.unit) == units.end()) units.push_back(r.unit);
    return units.size();
}

// The type blocks of the load log in their order, a nested enumeration's
// inside its owner's: written out here on purpose, so that a type added to,
// dropped from or moved in Types.def shows here and is added by hand.
const std::vector<std::string> loadOrder = {
    "Constants", "PortId", "Address", "LedBlinkRate", "LedSetting", "HalConstants", "Clause22Address",
    "AlaskaAddresses", "CopperInterruptMask", "MacStatus", "CopperStatus", "MacSpecificControl2",
    "QsgmiiSpecificControl1", "Temperature", "CopperControl", "Control1000BaseT", "Status1000BaseT",
    "CopperStatus1", "Speed", "QsgmiiSpecificStatus", "Speed", "PeerBaseAdv", "PeerNpAdv",
    "QsgmiiGlobalControl1", "QsgmiiGlobalControl2"};

// The test links nothing of the library, so it asks the probe by its unmangled extern "C" name.
// The probe must still be open.
Qim::QimType* accessor(const char* fullName) {
    auto get = reinterpret_cast<Accessor>(dlsym(probe, "zovProbeAccessor"));
    return get(fullName);
}

// The lines from the first that equals `first`, `count` of them.
std::vector<std::string> block(const std::string& first, std::size_t count) {
    auto at = std::find(loadLog.begin(), loadLog.end(), first);
    // A missing first line gives one explanatory line instead of an empty block, so the comparison
    // that fails shows which line was sought.
    if (at == loadLog.end()) return {"(no line " + first + ")"};
    // Cut at the end of the log: asking for 5 lines where 3 remain gives 3, and the comparison
    // fails on length instead of reading past the end.
    const auto n = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(count), loadLog.end() - at);
    return {at, at + n};
}

// Counts by prefix, so "handleType(" matches whatever the arguments are; the parenthesis keeps out
// longer call names that begin the same way.
std::size_t countOf(const std::string& prefix) {
    return static_cast<std::size_t>(std::count_if(loadLog.begin(), loadLog.end(), [&](const std::string& l) {
        return l.compare(0, prefix.size(), prefix) == 0;
    }));
}

// A line that is not in the log gives loadLog.size(), so comparing the result with that size tests
// for presence.
std::size_t indexOf(const std::string& line) {
    return static_cast<std::size_t>(std::find(loadLog.begin(), loadLog.end(), line) - loadLog.begin());
}

// What the load log's blocks (`actual`) need of loadOrder to agree, naming
// the block; empty when they agree.
std::string orderDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    const std::string where = "loadOrder in tests/load/LoadTest.cpp";
    // Counts rather than a set, because a short name can occur more than once: Speed is the block
    // of two different enumerations.
    std::map<std::string, std::ptrdiff_t> surplus;  // blocks in the log less those in loadOrder
    for (const std::string& t : actual) ++surplus[t];
    for (const std::string& t : expected) --surplus[t];
    std::string said;
    // Walks the log in order so that a message can name the neighbour. With A, B expected and A,
    // C, B logged, C has a surplus of 1 and is reported as coming after A.
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (surplus[actual[i]] > 0) {
            // Taken down as it is reported, so a name logged once too often gives one message, at
            // its first place in the log, and not one for each occurrence.
            --surplus[actual[i]];
            const std::string place = i == 0 ? "first" : "after " + actual[i - 1];
            said += "the load log has a block of " + actual[i] + " " + place + ", which " + where +
                    " lacks: add it there\n";
        }
    }
    // The walk above has brought positive counts to 0; what is left below 0 is in loadOrder more
    // often than in the log.
    for (const auto& [t, n] : surplus)
        if (n < 0) said += where + " has " + t + ", which the load log has no block of: remove it\n";
    // With nothing said, both lists hold the same names equally often and so have the same length.
    // If they still differ, some index differs, which is why the loop below needs no bound: A, B
    // against B, A stops at 0.
    if (!said.empty() || expected == actual) return said;
    for (std::size_t i = 0;; ++i)
        if (expected[i] != actual[i])
            return "the load log's block " + std::to_string(i) + " is " + actual[i] + " where " + where + " has " +
                   expected[i] + ": put loadOrder in the log's order\n";
}

// The size comes from sizeof in this test's own build, so the library has to report the layout
// that the public headers give here.
std::string sizeLine(const char* type, std::size_t size) {
    return "sizeIs(" + std::string(type) + ", " + std::to_string(size) + ")";
}

}  // namespace

TEST(Load, EveryTypeIsRegisteredUnderItsFullName) {
    const auto names = Qim::QimType::typeNodeNames();
    std::vector<std::string> ours;
    for (const auto& n : names) {
        const std::string s = n.charPtr();
        // The registry also holds the framework's own types; leaving out names under Qim:: keeps
        // those out of the comparison with the rows.
        if (s.rfind("Qim::", 0) != 0) ours.push_back(s);
    }
    std::vector<std::string> rows;
    for (const TypeRow& r : typeRows) rows.emplace_back(r.fullName);
    EXPECT_EQ(ours, rows) << "the registry against the rows of Types.def, in registration order";
    for (const TypeRow& r : typeRows) {
        const std::string fullName(r.fullName);
        SCOPED_TRACE(fullName);
        Qim::QimType* type = Qim::QimType::typeNode(r.fullName);
        // Must stop the test on null, since the next lines use the pointer.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->shortName().charPtr(), r.name);
        EXPECT_EQ(type, accessor(fullName.c_str()));
        EXPECT_EQ(type, accessor(fullName.c_str()));  // the same object every time
        // TypesOutliveAnUnload depends on these objects staying alive after the probe is closed.
        EXPECT_TRUE(type->leaked());
    }
    // Both have the short name Speed, so a lookup that ignored the owner would return one object
    // for the two.
    EXPECT_NE(accessor("ZovIvidov::CopperStatus1::Speed"), accessor("ZovIvidov::QsgmiiSpecificStatus::Speed"));
    // The comparison runs inside the probe, which is built with the library and can construct the
    // values.
    auto agree = reinterpret_cast<bool (*)()>(dlsym(probe, "zovProbeValuesAgree"));
    EXPECT_TRUE(agree());
}

TEST(Load, DefinitionsAreDeliveredOnceWhenActive) {
    if (!activeMode) GTEST_SKIP() << "reactor inactive";
    // Each unit's first accessor call ran its routine: namespace, then blocks.
    EXPECT_EQ(countOf("handleNameSpace("), unitCount());
    // The three comparisons chain the order: a namespace is announced before the types in it, and
    // PortId of ZodErudadIzeve is registered before ZovIvidov is announced.
    EXPECT_LT(indexOf("handleNameSpace(ZodErudadIzeve)"), indexOf("typeNodeIs(Constants, ZodErudadIzeve::Constants)"));
    EXPECT_LT(indexOf("typeNodeIs(PortId, ZodErudadIzeve::PortId)"), indexOf("handleNameSpace(ZovIvidov)"));
    EXPECT_LT(indexOf("handleNameSpace(ZovIvidov)"), indexOf("typeNodeIs(Speed, ZovIvidov::CopperStatus1::Speed)"));
    // Each routine asks for the reactor once: the explicit call at the end of
    // each initialiser does nothing.
    EXPECT_EQ(countOf("global()"), unitCount());
    // The last row is registered last, after every routine ran.
    const TypeRow& last = typeRows[std::size(typeRows) - 1];
    EXPECT_EQ(loadLog.back(), "typeNodeIs(" + std::string(last.name) + ", " + std::string(last.fullName) + ")");
    EXPECT_EQ(countOf("handleType("), std::size(typeRows));
    // One scope exit for each type block, and exactly two more that belong to no type.
    EXPECT_EQ(countOf("handleType("), countOf("handleScopeExit()") - 2);
}

TEST(Load, LedSettingHasSettersAndNoIdsTwoAndThree) {
    if (!activeMode) GTEST_SKIP() << "reactor inactive";
    std::vector<std::string> expected = {
        "handleType(LedSetting, null)",
        sizeLine("LedSetting", sizeof(ZovIvidov::LedSetting)),
        "isValueIs(LedSetting, true)",
        "hasGenericIfSupportIs(LedSetting, true)",
    };
    struct Flag {
        const char *flag, *setter, *param;
        int id;
    };
    // Ids start at 4. A setter takes its flag's id plus 1, so green is 4 and greenIs 5. The two
    // auto flags name their argument autoLed, not after the flag.
    const Flag flags[] = {{"green", "greenIs", "green", 4},
                          {"yellow", "yellowIs", "yellow", 6},
                          {"blink", "blinkIs", "blink", 8},
                          {"autoGreen", "autoGreenIs", "autoLed", 11},
                          {"autoYellow", "autoYellowIs", "autoLed", 13}};
    for (const Flag& f : flags) {
        const std::string setter = std::string("LedSetting.") + f.setter;
        expected.push_back("defNoninstantiatingAttr(LedSetting, " + std::string(f.flag) +
                           ", bool, null, 0x220107, 0x400, 0x2, " + std::to_string(f.id) + ")");
        // The setter's name is deleted before it is defined; the log must show the two calls in
        // this order.
        expected.push_back("attrDel(LedSetting, " + std::string(f.setter) + ")");
        expected.push_back("attrIs(LedSetting, " + std::string(f.setter) + ", RawPtr, null, null, 0x20001, 0x400, " +
                           std::to_string(f.id + 1) + ")");
        expected.push_back("argNameQEnq(" + setter + ", " + f.param + ")");
        expected.push_back("argTypeNameQEnq(" + setter + ", bool)");
        expected.push_back("settingIs(" + setter + ", 8)");
        expected.push_back("attributeQEnq(LedSetting, " + setter + ")");
        expected.push_back("handleAttr(" + setter + ")");
        expected.push_back("handleAttrContextExit()");
        // update has id 10, between blinkIs at 9 and autoGreen at 11, so its line must follow
        // blink's setter. With it the ids run from 4 to 14 without a gap.
        if (f.id == 8) expected.push_back("defNoninstantiatingAttr(LedSetting, update, RawPtr, null, 0x20001, 0x400, 0x8, 10)");
    }
    expected.push_back("handleScopeExit()");
    // Compares consecutive lines, so an unexpected call inside the block fails as well as a
    // missing one.
    EXPECT_EQ(block("handleType(LedSetting, null)", expected.size()), expected);
}

TEST(Load, NestedSpeedComesBetweenValueAndSpeed) {
    if (!activeMode) GTEST_SKIP() << "reactor inactive";
    // Speed's whole block, down to its own scope exit, lies inside its owner's, after value (id 2)
    // and before speed (id 3), the attribute that has it as type. The search starts at the owner's
    // line because a second enumeration is logged as Speed too.
    const std::vector<std::string> expected = {
        "handleType(CopperStatus1, null)",
        sizeLine("CopperStatus1", sizeof(ZovIvidov::CopperStatus1)),
        "isValueIs(CopperStatus1, true)",
        "hasGenericIfSupportIs(CopperStatus1, true)",
        "constructorArgNameQEnq(CopperStatus1, value)",
        "constructorArgTypeQEnq(CopperStatus1, U32)",
        "defNoninstantiatingAttr(CopperStatus1, value, U32, null, 0x22010f, 0x400, 0x2, 2)",
        "handleType(Speed, null)",
        sizeLine("Speed", sizeof(ZovIvidov::CopperStatus1::Speed)),
        "isValueIs(Speed, true)",
        "isEnumTypeIs(Speed, true)",
        "hasGenericIfSupportIs(Speed, true)",
        "defNoninstantiatingAttr(Speed, copperSpeedInvalid, Speed, null, 0x20001, 0x40200400, 0x0, 3)",
        "defNoninstantiatingAttr(Speed, copperSpeed1000m, Speed, null, 0x20001, 0x40200400, 0x0, 2)",
        "defNoninstantiatingAttr(Speed, copperSpeed100m, Speed, null, 0x20001, 0x40200400, 0x0, 1)",
        "defNoninstantiatingAttr(Speed, copperSpeed10m, Speed, null, 0x20001, 0x40200400, 0x0, 0)",
        "valAttrIs(Speed, null)",
        "handleScopeExit()",
        "defNoninstantiatingAttr(CopperStatus1, speed, Speed, null, 0x220007, 0x400, 0x0, 3)",
        "defNoninstantiatingAttr(CopperStatus1, speedResolved, U1, null, 0x220007, 0x400, 0x0, 4)",
    };
    EXPECT_EQ(block("handleType(CopperStatus1, null)", expected.size()), expected);
    // The list above covers the start of the block; this covers its end, from the attribute with
    // id 14 to the scope exit.
    EXPECT_EQ(block("defNoninstantiatingAttr(CopperStatus1, jabber, U1, null, 0x220007, 0x400, 0x0, 14)", 3),
              (std::vector<std::string>{
                  "defNoninstantiatingAttr(CopperStatus1, jabber, U1, null, 0x220007, 0x400, 0x0, 14)",
                  "valAttrIs(CopperStatus1, CopperStatus1.value)", "handleScopeExit()"}));
}

TEST(Load, BlinkRateEnumeratorsInDeclarationOrder) {
    if (!activeMode) GTEST_SKIP() << "reactor inactive";
    std::vector<std::string> expected = {
        "handleType(LedBlinkRate, null)", sizeLine("LedBlinkRate", sizeof(ZovIvidov::LedBlinkRate)),
        "isValueIs(LedBlinkRate, true)", "isEnumTypeIs(LedBlinkRate, true)",
        "hasGenericIfSupportIs(LedBlinkRate, true)"};
    // The order is not that of the ids: blink400ms, with id 5, comes before blink670ms, with id 4.
    // Sorting this table by id would break the comparison.
    const std::pair<const char*, int> enumerators[] = {{"blink42ms", 0},  {"blink84ms", 1},  {"blink170ms", 2},
                                                       {"blink340ms", 3}, {"blink400ms", 5}, {"blink670ms", 4},
                                                       {"blink800ms", 6}};
    for (const auto& [name, id] : enumerators)
        expected.push_back("defNoninstantiatingAttr(LedBlinkRate, " + std::string(name) +
                           ", LedBlinkRate, null, 0x20001, 0x40200400, 0x0, " + std::to_string(id) + ")");
    expected.push_back("valAttrIs(LedBlinkRate, null)");
    expected.push_back("handleScopeExit()");
    EXPECT_EQ(block("handleType(LedBlinkRate, null)", expected.size()), expected);
    // Lookup by name works through the attribute set the definitions filled.
    Qim::QimType* rate = Qim::QimType::typeNode("ZovIvidov::LedBlinkRate");
    // These two are the pair whose position and id differ: blink400ms is at position 4, counting
    // from 0, but has id 5, so a lookup that returned positions would fail.
    EXPECT_EQ(rate->attrSet().attr(Qim::Name("blink400ms"))->id(), 5);
    EXPECT_EQ(rate->attrSet().attr(Qim::Name("blink670ms"))->id(), 4);
}

TEST(Load, FlagWordsPerKindAndConstructorArguments) {
    if (!activeMode) GTEST_SKIP() << "reactor inactive";
    // Samples from several types, matched as whole lines wherever they stand in the log; a changed
    // type, flag word or id makes the line missing.
    const char* lines[] = {
        "defNoninstantiatingAttr(Constants, coresPerChip, U8, null, 0x220001, 0x40000410, 0x0, 2)",
        "defNoninstantiatingAttr(Constants, phyConfigStatusName, String8, null, 0x220001, 0x40000410, 0x0, 4)",
        "defNoninstantiatingAttr(PortId, value, U8, null, 0x220109, 0x40000400, 0x2, 2)",
        "defNoninstantiatingAttr(Address, value, U32, null, 0x22010f, 0x400, 0x2, 2)",
        "defNoninstantiatingAttr(Address, devAddr, U5, null, 0x220007, 0x400, 0x0, 3)",
        "defNoninstantiatingAttr(Address, address, U16, null, 0x220007, 0x400, 0x0, 4)",
        "defNoninstantiatingAttr(HalConstants, pageOffset, U16, null, 0x220107, 0x400, 0x2, 2)",
        "defNoninstantiatingAttr(AlaskaAddresses, temperature, Clause22Address, null, 0x220107, 0x400, 0x2, 21)",
        "defNoninstantiatingAttr(Temperature, temperature, S16, null, 0x20001, 0x400, 0x8, 5)",
        "defNoninstantiatingAttr(Temperature, valid, bool, null, 0x20001, 0x400, 0x8, 6)",
        "defNoninstantiatingAttr(Control1000BaseT, reserved, U8, null, 0x220007, 0x400, 0x0, 9)",
        "defNoninstantiatingAttr(PeerBaseAdv, selector, U5, null, 0x220007, 0x400, 0x0, 14)",
    };
    for (const char* line : lines) EXPECT_LT(indexOf(line), loadLog.size()) << line;
    // Two constructor arguments are logged as name then type, one argument after the other, and
    // before the attributes.
    const std::vector<std::string> clause22 = {
        "handleType(Clause22Address, null)",
        sizeLine("Clause22Address", sizeof(ZovIvidov::Clause22Address)),
        "isValueIs(Clause22Address, true)",
        "hasGenericIfSupportIs(Clause22Address, true)",
        "constructorArgNameQEnq(Clause22Address, page)",
        "constructorArgTypeQEnq(Clause22Address, U8)",
        "constructorArgNameQEnq(Clause22Address, offset)",
        "constructorArgTypeQEnq(Clause22Address, U8)",
        "defNoninstantiatingAttr(Clause22Address, page, U8, null, 0x220109, 0x40000400, 0x2, 2)",
        "defNoninstantiatingAttr(Clause22Address, offset, U8, null, 0x220109, 0x40000400, 0x2, 3)",
        "defNoninstantiatingAttr(Clause22Address, toCl45, U32, null, 0x20001, 0x400, 0x8, 4)",
        "handleScopeExit()",
    };
    EXPECT_EQ(block("handleType(Clause22Address, null)", clause22.size()), clause22);
}

TEST(Load, TypeBlocksInTheirOrder) {
    if (!activeMode) GTEST_SKIP() << "reactor inactive";
    std::vector<std::string> order;
    // "handleType(" is 11 characters long, so the name runs from there to the comma: in
    // "handleType(PortId, null)" the comma is at 17 and 6 characters are taken.
    for (const auto& l : loadLog)
        if (l.rfind("handleType(", 0) == 0) order.push_back(l.substr(11, l.find(',') - 11));
    // Compared with an empty string so that a failure prints the advice on what to change in
    // loadOrder.
    EXPECT_EQ(orderDifference(loadOrder, order), "");
}

TEST(Load, InactiveReactorGetsOnlyAskedAndReleased) {
    if (activeMode) GTEST_SKIP() << "reactor active";
    for (const auto& line : loadLog) {
        // A namespace, type or attribute line here would mean that definitions were delivered to
        // an inactive reactor.
        const bool allowed = line == "global()" || line == "release(reactor)" || line.rfind("typeNodeIs(", 0) == 0;
        EXPECT_TRUE(allowed) << line;
    }
    // Each object was created alone, after one try of its unit's routine,
    // and each initialiser tried once more at its end.
    EXPECT_EQ(countOf("global()"), std::size(typeRows) + unitCount());
    EXPECT_EQ(countOf("release(reactor)"), std::size(typeRows) + unitCount());
    Qim::QimType* rate = Qim::QimType::typeNode("ZovIvidov::LedBlinkRate");
    ASSERT_NE(rate, nullptr);
    // The same type whose enumerators BlinkRateEnumeratorsInDeclarationOrder looks up by name when
    // the reactor is active.
    EXPECT_EQ(rate->attrSet().size(), 0u);  // registered without definitions
    EXPECT_FALSE(rate->hasGenericIfSupport());
}

TEST(Load, TypesOutliveAnUnload) {
    Qim::QimType* type = Qim::QimType::typeNode("ZovIvidov::CopperControl");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(dlclose(probe), 0);
    probe = nullptr;
    EXPECT_STREQ(type->shortName().charPtr(), "CopperControl");
    EXPECT_EQ(Qim::QimType::typeNode("ZovIvidov::CopperControl"), type);
    // Loaded again, it finds the same type; and the tests after this one,
    // in whatever order they run, have their library.
    probe = dlopen(ZOV_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(probe, nullptr) << dlerror();
    EXPECT_EQ(accessor("ZovIvidov::CopperControl"), type);
}

int main(int argc, char** argv) {
    // Takes googletest's own flags out of argv, so that argv[1] below is the mode.
    testing::InitGoogleTest(&argc, argv);
    // Any other argument, or none, means active.
    activeMode = !(argc > 1 && std::strcmp(argv[1], "inactive") == 0);
    // Stands before the recording because it calls global() itself, and the tests count those
    // calls exactly. A mismatch is recorded as a failure although no test is running yet, and the
    // tests still run.
    EXPECT_EQ(Qim::IntrospectionReactor::global()->active(), activeMode);  // the environment decided
    Qim::DefinitionLog::clear();
    Qim::DefinitionLog::recordingIs(true);
    // The library's static initialisers run before dlopen returns, so the recording covers just
    // the load. RTLD_NOW makes an unresolved function fail here and not in a later test;
    // RTLD_LOCAL keeps the probe's symbols out of the global scope, so they are looked up through
    // the handle.
    probe = dlopen(ZOV_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
    Qim::DefinitionLog::recordingIs(false);
    // Without the probe nothing was loaded that the tests could check, so they are not run.
    if (probe == nullptr) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    for (const auto& line : Qim::DefinitionLog::lines()) loadLog.emplace_back(line.charPtr());
    return RUN_ALL_TESTS();
}
