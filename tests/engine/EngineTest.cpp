// SPDX-License-Identifier: MIT
// phyreg's engine as a program uses it, without the command line: dumps
// read and written, records of decoded words, diff, and a PHY behind a bus
// of the test's own, page-safe.
#include "Refusal.h"

#include <phyreg/Diff.h>
#include <phyreg/Dump.h>
#include <phyreg/DumpBus.h>
#include <phyreg/Error.h>
#include <phyreg/Mdio.h>
#include <phyreg/Model.h>
#include <phyreg/Names.h>
#include <phyreg/Phy.h>
#include <phyreg/Record.h>
#include <phyreg/Target.h>
#include <phyreg/Watch.h>

#include <Qim/Exception.h>

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace phyreg;

namespace {

// Drives phyreg's engine in memory: dump text is parsed into lines, words are decoded into
// records, records are compared, and registers are read and written through a Phy. The first
// helpers turn results and exceptions into plain values that a test can compare. The device tests
// run on FakeBus, which keeps its registers in a map and logs each access, so they can check the
// order of accesses and that the page register ends where it began. The last test uses DumpBus,
// where a dump takes the place of the PHY.
std::vector<DumpLine> readAll(const std::string& text, DumpOptions options = {}) {
    TextSource source(text, "test.dump");
    DumpReader reader(source, options);
    std::vector<DumpLine> lines;
    for (DumpLine line; reader.next(line);) {
        // The line's text is dropped before the copy is kept; the tests compare number, place,
        // word and refusal.
        line.text = {};
        lines.push_back(line);
    }
    return lines;
}

// The library's exception a refusal was made from, by its message; none
// when it holds none.
std::string libraryCause(const std::exception& e) {
    // rethrow_if_nested returns normally when e carries no nested exception, which leads to "none"
    // below. Otherwise the nested one is caught here, and a further wrapper is unwrapped by
    // recursion until a Qim::Exception turns up.
    try {
        std::rethrow_if_nested(e);
    } catch (const Qim::Exception& cause) {
        return std::string(cause.message().view());
    } catch (const std::exception& inner) {
        return libraryCause(inner);
    }
    return "none";
}

// A register of the compiled family at its place.
Target registerNamed(std::string_view name) { return targetOf(*builtin().named(name)); }

// What `f` gives, as text, or its refusal.
std::string outcome(const auto& f) {
    // Assigned inside the lambda, so it stays empty when f throws; "accepted" from refusalOf is
    // what tells a result from a refusal.
    std::string got;
    const std::string refusal = refusalOf([&] { got = f(); });
    return refusal == "accepted" ? got : refusal;
}

}  // namespace

TEST(EngineDump, LinesOfEitherFormatAndTheirRefusals) {
    struct Case {
        const char* what;
        std::string text;
        DumpOptions options;
        std::vector<std::tuple<std::size_t, std::uint32_t, std::uint32_t, std::uint32_t, std::string>> lines;
    };
    const Case cases[] = {
        {"native, recognised",
         "# a comment\n\n0:1 0x796d\n2:19 0b10000100  # macStatus\n",
         {},
         {{3, 0, 1, 0x796d, ""}, {4, 2, 19, 0x84, ""}}},
        {"mdio on a page",
         "0x0013: 0x0084\n0x0015: 4166\n",
         {Format::mdio, 2},
         {{1, 2, 19, 0x84, ""}, {2, 2, 21, 4166, ""}}},
        {"refusals by line",
         "0:17 0x8c00\n0:17\n0:x 1\n0:1 0x123456789\n",
         {},
         {{1, 0, 17, 0x8c00, ""},
          {2, 0, 0, 0, "expected PAGE:OFFSET WORD or DEV.REG WORD: 0:17"},
          {3, 0, 0, 0, "not a number: x"},
          {4, 0, 0, 0, "number above 32 bits: 0x123456789"}}},
        {"mdio refused as native", "0x0011: 0xac00\n", {Format::native, {}},
         {{1, 0, 0, 0, "not a number: "}}},  // an empty offset
        {"words wider than 16 bits, on the map and off it",
         "0:17 0x18c00\n0:30 0x12345\n7.60 0x10000\n",
         {},
         {{1, 0, 0, 0, "register word 0x18c00 is wider than 16 bits"},
          {2, 0, 0, 0, "register word 0x12345 is wider than 16 bits"},
          {3, 0, 0, 0, "register word 0x10000 is wider than 16 bits"}}},
        {"mdio words wider than 16 bits", "0x001e: 0x12345\n", {Format::mdio, {}},
         {{1, 0, 0, 0, "register word 0x12345 is wider than 16 bits"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<DumpLine> lines = readAll(c.text, c.options);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& [number, page, offset, word, refusal] = c.lines[i];
            EXPECT_EQ(lines[i].number, number);
            EXPECT_EQ(lines[i].refusal, refusal);
            if (!refusal.empty()) continue;
            EXPECT_EQ(lines[i].page, page);
            EXPECT_EQ(lines[i].offset, offset);
            EXPECT_EQ(lines[i].word, word);
        }
    }
    EXPECT_THROW(readAll("0:1 1\n", {Format::native, 2}), PageNotApplicable);
    EXPECT_THROW(readAll("0:1 1\n", {{}, 2}), PageNotApplicable);  // recognised native
}

TEST(EngineDump, RecognisedFormatAndAWholeDumpByPlace) {
    TextSource source("# opening\n0x0011: 0xac00\n0x0016: 2\n0x0011: 1\n", "port.mdio");
    const LoadedDump dump = LoadedDump::read(source, {});
    EXPECT_EQ(dump.format, Format::mdio);
    EXPECT_EQ(dump.recognisedAt, 2u);
    ASSERT_EQ(dump.words.size(), 2u);
    EXPECT_EQ(dump.at({0, 17})->word, 0xac00);
    EXPECT_EQ(dump.at({0, 17})->line, 2u);
    ASSERT_EQ(dump.refusals.size(), 1u);
    EXPECT_EQ(dump.refused, 1u);
    EXPECT_EQ(dump.refusals[0].number, 4u);
    EXPECT_EQ(dump.refusals[0].refusal, "0:17 is given again (line 2)");
    EXPECT_EQ(formatName(Format::mdio, {Format::mdio, 4}), "mdio format (page 4)");
    EXPECT_EQ(formatNamed(formatKeyword(Format::mdio)), Format::mdio);
    EXPECT_EQ(formatNamed("native"), Format::native);
    EXPECT_EQ(refusalOf([] { formatNamed("xml"); }), "unknown format: xml (native or mdio)");

    std::string out;
    appendPlaceLine(out, {2, 19}, 0x84, &builtin());
    appendPlaceLine(out, {9, 1}, 1, &builtin());
    appendPlaceLine(out, Place::mmd(3, 0x8053), 0x84, &builtin());
    appendPlaceLine(out, {2, 19}, 0x84, nullptr);
    appendMdioLine(out, 0x13, 0x84);
    EXPECT_EQ(out, "2:19 0x0084  # macStatus\n9:1 0x0001\n3.0x8053 0x0084  # macStatus\n2:19 0x0084\n0x0013: 0x0084\n");
}

TEST(EngineRecord, AWordDecodedByPlaceAndByType) {
    Decoder decoder(builtin());
    const Record status = decoder.decode(Place{0, 17}, 0x8c00);
    ASSERT_NE(status.description, nullptr);
    EXPECT_EQ(status.description->name, "copperStatus1");
    EXPECT_EQ(status.description->type, &findType("CopperStatus1"));
    EXPECT_EQ(status.modelName(), "builtin");
    const FieldValue* speed = status.field("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->number, 2u);
    EXPECT_EQ(speed->enumerator(), "copperSpeed1000m");
    EXPECT_EQ(speed->text(), "'copperSpeed1000m'");
    EXPECT_EQ(speed->field->access, ZovIvidov::Access::ro);
    EXPECT_EQ(status.field("link")->text(), "1");
    EXPECT_EQ(status.field("jabber")->number, 0u);

    const Record temperature = decoder.decode(*builtin().named("Temperature"), 0x1f3c);
    EXPECT_EQ(temperature.description->name, "temperature");
    ASSERT_EQ(temperature.computed.size(), 2u);
    EXPECT_EQ(temperature.computed[0].text, "35");
    EXPECT_EQ(std::get<long long>(temperature.computed[0].value), 35);
    EXPECT_EQ(std::get<bool>(temperature.computed[1].value), true);

    const Record unmodelled = decoder.decode(Place{0, 22}, 6);
    EXPECT_EQ(unmodelled.description->name, "pageReg");
    EXPECT_FALSE(unmodelled.modelled());
    EXPECT_TRUE(unmodelled.fields.empty());
    EXPECT_EQ(decoder.decode(Place{9, 1}, 1).description, nullptr);
    EXPECT_EQ(decoder.decode(Place::mmd(3, 0x8011), 0x8c00).description, status.description);  // its flat address

    const Record address = decoder.decode(*builtin().named("Address"), 0x51234);
    EXPECT_FALSE(address.place);
    EXPECT_EQ(address.field("address")->text(), "4660");  // a 16-bit field, its text made when asked

    EXPECT_EQ(refusalOf([&] { decoder.decode(Place{0, 17}, 0x18c00); }),
              "register word 0x18c00 is wider than 16 bits (PHY management registers are 16 bits)");
    EXPECT_EQ(refusalOf([&] { decoder.decode(*builtin().named("Address"), 0x200000); }),
              "Address::value < 0 or > 0x1fffff not allowed");
}

TEST(EngineNames, AWordByItsTypeOrItsEntry) {
    const std::pair<const char*, const char*> cases[] = {
        {"CopperStatus1", "ZovIvidov::CopperStatus1"},
        {"copperStatus1", "ZovIvidov::CopperStatus1"},
        {"BMSR", "ZovIvidov::CopperStatus"},
        {"Address", "ZovIvidov::Address"},
        {"PortId", "ZodErudadIzeve::PortId"},
        {"copperAdv", "ieee802.3::anAdvertisement"},  // the standard's, at the family's place
        {"ADVERTISE", "ieee802.3::anAdvertisement"},
        {"pageReg", "pageReg (page 0, register 22) has no modelled register type"},
        {"Constants", "ZodErudadIzeve::Constants has no value word"},
        {"nope", "unknown type: nope"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome([&] { return wordDescription(builtin(), c.first).typeName; }), c.second) << c.first;
    }
}

TEST(EngineAssign, ARefusalHoldsTheLibrarysCause) {
    const Description& bmcr = *builtin().named("BMCR");
    const struct {
        const char* assignment;
        const char* message;
        const char* cause;
    } cases[] = {
        {"duplex=2", "duplex=2: U1::value < 0 or > 0x01 not allowed", "U1::value < 0 or > 0x01 not allowed"},
        {"nope=1", "nope=1: CopperControl has no field nope", "none"},
        {"value=0x10000",
         "value=0x10000: register word 0x10000 is wider than 16 bits (PHY management registers are 16 bits)",
         "register word 0x10000 is wider than 16 bits"},
        {"duplex=x", "duplex=x: expected an integer at column 0", "expected an integer at column 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        try {
            assignToWord(bmcr, 0x1140, {*Assignment::parse(c.assignment)});
            ADD_FAILURE() << "accepted";
        } catch (const Refused& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(libraryCause(e), c.cause);
        }
    }
    try {
        checkWrite({targetOf(bmcr), 0x10000u, {}, false});
        ADD_FAILURE() << "accepted";
    } catch (const Refused& e) {
        EXPECT_EQ(libraryCause(e), "register word 0x10000 is wider than 16 bits");
    }

    const Field& speed = *builtin().named("CopperStatus1")->field("speed");
    for (const auto& c : {std::pair{"copperSpeed100m", "1"}, {"'copperSpeed10m'", "0"}, {"2", "2"},
                          {"copperSpeedFast", "CopperStatus1::Speed has no enumerator copperSpeedFast: copperSpeed10m 0, "
                                              "copperSpeed100m 1, copperSpeed1000m 2, copperSpeedInvalid 3"},
                          {"9", "CopperStatus1::Speed has no enumerator 9: copperSpeed10m 0, copperSpeed100m 1, "
                                "copperSpeed1000m 2, copperSpeedInvalid 3"}}) {
        EXPECT_EQ(outcome([&] { return std::to_string(fieldNumber(speed, c.first)); }), c.second) << c.first;
    }
}

TEST(EngineDiff, ChangedFieldsAndPlacesInOneDumpOnly) {
    TextSource a("0:0 0x1140\n0:1 0x796d\n0:17 0x8c00\n", "a"), b("0:0 0x1140\n0:17 0x4c00\n0:22 2\n", "b");
    const LoadedDump before = LoadedDump::read(a, {}), after = LoadedDump::read(b, {});
    const std::vector<Difference> d = diff(before, after, builtin(), builtin());
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].place, (Place{0, 1}));
    EXPECT_TRUE(d[0].old && !d[0].now);
    EXPECT_EQ(d[1].place, (Place{0, 17}));
    ASSERT_EQ(d[1].changed.size(), 1u);
    EXPECT_EQ(d[1].old->fields[d[1].changed[0]].field->name, "speed");
    EXPECT_EQ(d[1].now->fields[d[1].changed[0]].enumerator(), "copperSpeed100m");
    EXPECT_TRUE(!d[2].old && d[2].now);
}

namespace {

// A paged PHY on a bus of the test's own: register 22 selects the page,
// every access is logged, and a place may be made to fail.
class FakeBus : public Bus {
public:
    std::uint16_t read(unsigned, const Register& reg) override {
        // Logged before anything can throw, so a failed read still shows in the log. Register 22
        // answers on whichever page is selected, and a place missing from words throws from at().
        log.push_back("r " + reg.text());
        if (reg.number == 22) return page;
        if (Place{page, reg.number} == fails) throw Refused("fake: no answer");
        return words.at({page, reg.number});
    }
    void write(unsigned, const Register& reg, std::uint16_t word) override {
        log.push_back("w " + reg.text() + " " + std::to_string(word));
        // The page goes to its own member and not into words. Bit 15 of register 0 is dropped as
        // it is stored: 0xd140 is kept as 0x5140.
        if (reg.number == 22) page = word;
        else words[{page, reg.number}] = reg.number == 0 ? word & 0x7fff : word;  // reset clears itself
    }

    // Starts on a page that the tests do not otherwise select, so a final write of 6 to register
    // 22 can only be the old page being put back.
    std::uint16_t page = 6;
    std::map<Place, std::uint16_t> words{{{0, 0}, 0x1140}, {{0, 1}, 0x796d}, {{2, 19}, 0x84}, {{2, 21}, 0x1046}};
    std::vector<std::string> log;
    // No register is numbered 99, so nothing fails until a test names a place.
    Place fails{99, 99};
};

struct FakeDevice {
    FakeDevice() : device{"fake", 1, std::make_unique<FakeBus>(), nullptr, "", nullptr} {}
    // The cast is valid because the constructor above puts a FakeBus there; a test that replaced
    // device.bus with another kind would break it.
    FakeBus& bus() { return static_cast<FakeBus&>(*device.bus); }
    Device device;
};

}  // namespace

TEST(EngineDevice, ReadsAPageAtATimeEachFailureItsOwn) {
    FakeDevice fake;
    fake.bus().fails = {2, 21};
    std::vector<std::string> traced;
    Phy phy(fake.device, builtin(), false, [&](const BusAccess& a) {
        traced.push_back(std::string(a.write ? "w " : "r ") + a.reg.text() + (a.failed ? " failed" : ""));
    });
    std::vector<Record> records;
    std::vector<std::string> notPutBack;
    const std::vector<Target> entries = {registerNamed("BMSR"), registerNamed("macSpecificControl2"),
                                         registerNamed("macStatus")};
    EXPECT_TRUE(onPhy(phy, [&] { records = readRecords(phy, entries); },
                      [&](const std::string& m) { notPutBack.push_back(m); }));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].word, 0x796du);
    EXPECT_EQ(records[1].error, "fake: no answer");
    EXPECT_EQ(records[2].field("fifoUnderflowLh")->number, 1u);
    EXPECT_EQ(fake.bus().log, (std::vector<std::string>{"r 22", "w 22 0", "r 1", "w 22 2", "r 21", "r 19", "w 22 6"}));
    EXPECT_EQ(traced[4], "r 21 failed");
    EXPECT_TRUE(notPutBack.empty());
}

TEST(EngineDevice, WriteReadsBackAndWarnsOnlyOfWhatThePhyDoesNotDoByItself) {
    // The requests are made in the loop: g++ 12 at -O3 warns of a table of
    // them as maybe uninitialized.
    struct Case {
        const char* what;
        std::optional<std::uint32_t> word;
        std::vector<std::string_view> writes;
        bool dryRun;
        std::uint16_t written, back;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"fields", {}, {"reset=1", "loopback=1"}, false, 0xd140, 0x5140, {"reset", "loopback"}},
        {"a whole word", 0x9140u, {}, false, 0x9140, 0x1140, {"reset"}},
        {"dry run", {}, {"duplex=0"}, true, 0x1040, 0x1040, {"duplex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRequest request{registerNamed("BMCR"), c.word, {}, c.dryRun};
        for (const std::string_view a : c.writes) request.writes.push_back(*Assignment::parse(a));
        FakeDevice fake;
        Phy phy(fake.device, builtin(), false);
        checkWrite(request);
        WriteResult w;
        ASSERT_TRUE(onPhy(phy, [&] { w = writeRegister(phy, request); }, [](const std::string&) {}));
        EXPECT_EQ(w.old, 0x1140);
        EXPECT_EQ(w.written, c.written);
        EXPECT_EQ(w.readBack, c.back);
        std::vector<std::string> shown;
        for (const std::size_t i : w.shown) shown.emplace_back(w.after.fields[i].field->name);
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(w.warnings.empty());  // reset clears itself, and a dry run reads nothing back
        if (c.dryRun) {
            EXPECT_EQ(fake.bus().words.at({0, 0}), 0x1140);
        }
    }
}

TEST(EngineDevice, RefusedBeforeTheBusIsTouched) {
    const struct {
        WriteRequest request;
        const char* message;
    } cases[] = {
        {{registerNamed("BMSR"), {}, {*Assignment::parse("linkStatusLl=0")}, false},
         "CopperStatus linkStatusLl is read-only (LL): nothing written"},
        {{registerNamed("BMCR"), 0x10000u, {}, false}, "register word 0x10000 is wider than 16 bits (copperControl=WORD)"},
        {{registerNamed("pageReg"), {}, {*Assignment::parse("page=1")}, false},
         "pageReg has no modelled register type: write its whole word, pageReg=WORD"},
        {{registerNamed("BMCR"), {}, {*Assignment::parse("duplex=2")}, false},
         "duplex=2: U1::value < 0 or > 0x01 not allowed"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusalOf([&] { checkWrite(c.request); }), c.message);
}

TEST(EngineDevice, APageNotPutBackIsSaidAndASnapshotNotesWhatItCouldNotRead) {
    FakeDevice fake;
    class StuckPage : public Bus {
    public:
        explicit StuckPage(Bus& bus) : bus_(bus) {}
        std::uint16_t read(unsigned phy, const Register& reg) override { return bus_.read(phy, reg); }
        void write(unsigned phy, const Register& reg, std::uint16_t word) override {
            if (reg.number == 22 && word == 6) throw Refused("fake: page stuck");
            bus_.write(phy, reg, word);
        }

    private:
        Bus& bus_;
    };
    Device stuck{"stuck", 1, std::make_unique<StuckPage>(*fake.device.bus), nullptr, "", nullptr};
    Phy phy(stuck, builtin(), false);
    std::vector<Record> records;
    std::vector<std::string> said;
    EXPECT_FALSE(onPhy(phy, [&] { records = readRecords(phy, {registerNamed("macStatus"), registerNamed("BMSR")}); },
                       [&](const std::string& m) { said.push_back(m); }));
    EXPECT_EQ(said, (std::vector<std::string>{"the page register was not put back to 0x0006: fake: page stuck"}));
    records.push_back(failedRecord(builtin(), registerNamed("temperature"), "fake: no answer"));
    EXPECT_EQ(snapshotText(stuck, "2026-12-25T00:00:00Z", std::nullopt, records, builtin()),
              "# phyreg snapshot of stuck, PHY address 1, 2026-12-25T00:00:00Z\n"
              "0:1 0x796d  # copperStatus\n"
              "2:19 0x0084  # macStatus\n"
              "# 6:27 not read: fake: no answer\n");
}

TEST(EngineTarget, NamesOfRegistersPlacesRunsAndClause45Registers) {
    const struct {
        const char* name;
        std::vector<std::string> places;  // each "PLACE ENTRY"
    } cases[] = {
        {"BMSR", {"0:1 copperStatus"}},
        {"MacStatus", {"2:19 macStatus"}},
        {"0:2", {"0:2 phyIdentifier1"}},  // the standard's register there
        {"0:24", {"0:24 -"}},
        {"0x2:0b10011", {"2:19 macStatus"}},
        {"2:18-21", {"2:18 -", "2:19 macStatus", "2:20 -", "2:21 macSpecificControl2"}},
        {"255:31", {"255:31 -"}},
        {"7.60", {"7.0x003c anEeeAdvertisement1"}},
        {"7.61000", {"7.0xee48 -"}},
        {"31.0xffff", {"31.0xffff -"}},
        {"3.0x8053", {"3.0x8053 macStatus"}},  // the flat address of 2:19
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> places;
        for (const Target& t : targetsNamed(builtin(), c.name)) {
            places.push_back(t.place.text() + " " + (t.description ? t.description->name : "-"));
        }
        EXPECT_EQ(places, c.places);
    }
    const struct {
        const char* name;
        const char* refusal;
    } refused[] = {
        {"256:0", "page 256 is out of range (0 to 255): 256:0"},
        {"0:32", "register 32 is out of range (0 to 31): 0:32"},
        {"2:21-18", "a run of registers from 21 down to 18 is empty: 2:21-18"},
        {"2:18-32", "register 32 is out of range (0 to 31): 2:18-32"},
        {"32.0", "device 32 is out of range (0 to 31): 32.0"},
        {"7.0x10000", "register 0x10000 is out of range (0 to 0xffff): 7.0x10000"},
        {"7.", "no register number: 7."},
        {"0:", "no register number: 0:"},
        {"7.1-2", "a run is of one page's registers, PAGE:FIRST-LAST; name a Clause 45 register alone: 7.1-2"},
        {"0:1x", "junk at column 1 in number 1x: 0:1x"},
        {"17", "expected NAME, PAGE:OFFSET, PAGE:FIRST-LAST or DEV.REG: 17"},
    };
    for (const auto& r : refused) EXPECT_EQ(refusalOf([&] { targetsNamed(builtin(), r.name); }), r.refusal);
}

// Registers 2 and 3 split as IEEE 802.3 22.2.4.3.1 has it; a dump without
// them has no identity.
TEST(EngineDevice, IdentityOfAPhyAndOfADump) {
    constexpr Identity id{0x12345678};
    static_assert(id.oui() == 0x048d15 && id.model() == 39 && id.revision() == 8);
    TextSource source("0:2 0x1234\n0:3 0x5678\n", "id.dump");
    const LoadedDump dump = LoadedDump::read(source, {});
    ASSERT_TRUE(identityOf(dump));
    EXPECT_EQ(identityOf(dump)->identifier, 0x12345678u);
    TextSource again("0:2 0x1234\n0:3 0x5678\n", "id.dump");
    Device device{"id.dump", 0, std::make_unique<DumpBus>(again, DumpOptions{}), nullptr, "", nullptr};
    Phy phy(device, builtin(), false);
    std::optional<Identity> read;
    onPhy(phy, [&] { read = readIdentity(phy); }, [](const std::string&) {});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->identifier, 0x12345678u);

    FakeDevice fake;  // no registers 2 and 3
    Phy other(fake.device, builtin(), false);
    std::string why;
    EXPECT_FALSE(readIdentity(other, &why));
    EXPECT_FALSE(why.empty());
    TextSource none("0:2 0x1234\n", "half.dump");
    EXPECT_FALSE(identityOf(LoadedDump::read(none, {})));
}

// Each reading compared with the one before: the first gives every place,
// later ones only what changed, with the fields that did.
TEST(EngineDevice, WatchGivesTheChangesOfEachReading) {
    FakeDevice fake;
    Phy phy(fake.device, builtin(), false);
    Watch watch({registerNamed("BMSR"), registerNamed("macStatus")});
    auto next = [&] { return watch.next(phy, [](const std::string& m) { ADD_FAILURE() << m; }); };
    const std::vector<Difference> first = next();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(first[0].old);
    EXPECT_TRUE(next().empty());
    fake.bus().words[{0, 1}] = 0x7969;  // the link goes down
    const std::vector<Difference> down = next();
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].place, (Place{0, 1}));
    ASSERT_EQ(down[0].changed.size(), 1u);
    EXPECT_EQ(down[0].now->fields[down[0].changed[0]].field->name, std::string_view("linkStatusLl"));
    fake.bus().fails = {2, 19};  // and a register that can no longer be read is a change too
    const std::vector<Difference> failing = next();
    ASSERT_EQ(failing.size(), 1u);
    EXPECT_TRUE(failing[0].now->failed());
    EXPECT_EQ(fake.bus().page, 6);
}

TEST(EngineDevice, ADumpStandsForAPagedPhy) {
    TextSource source("# kept\n0:0 0x1140\n0:22 2\n2:19 0x84\n", "port.dump");
    DumpBus bus(source, {});
    EXPECT_EQ(bus.read(0, {22, {}}), 2);
    EXPECT_EQ(bus.read(0, {19, {}}), 0x84);  // on page 2
    EXPECT_EQ(bus.read(0, {0x8000, 3}), 0x1140);
    // Registers 13 and 14 reach a Clause 45 line as a PHY's do.
    TextSource mmd("0:0 0x1140\n7.60 0x0006\n", "mmd.dump");
    DumpBus withMmd(mmd, {});
    EXPECT_EQ(withMmd.read(0, {60, 7}), 6);
    withMmd.write(0, {13, {}}, 7);
    withMmd.write(0, {14, {}}, 60);
    withMmd.write(0, {13, {}}, 0x4007);
    EXPECT_EQ(withMmd.read(0, {14, {}}), 6);
    withMmd.write(0, {14, {}}, 2);
    EXPECT_EQ(withMmd.read(0, {60, 7}), 2);
    bus.write(0, {19, {}}, 0);
    EXPECT_EQ(refusalOf([&] { bus.read(0, {0, {}}); }), "port.dump: the dump holds no register at 2:0");
    // Written back, each line as it was but a changed register's word.
    auto written = [](const DumpBus& dump, const std::string& original) {
        TextSource from(original, "port.dump");
        std::string out;
        dump.write(from, [&](std::string_view piece) { out.append(piece); });
        return out;
    };
    EXPECT_EQ(written(bus, "# kept\n0:0 0x1140\n0:22 2\n2:19 0x84\n"), "# kept\n0:0 0x1140\n0:22 2\n2:19 0x0000\n");

    // Comments inline and between lines, blanks, the words' own spelling
    // and a last line without a newline stay as they were; a page register
    // left on another page is added to a dump without one.
    const std::string commented = "# port 2\n\n2:19   0b10000100   # fifo  \n# between\n0:1 0x796d # status\n1:1 7";
    TextSource source2(commented, "port2.dump");
    DumpBus port2(source2, {});
    port2.write(0, {22, {}}, 2);
    port2.write(0, {19, {}}, 0x4);
    port2.write(0, {22, {}}, 1);
    port2.write(0, {1, {}}, 8);
    EXPECT_EQ(written(port2, commented),
              "# port 2\n\n2:19   0x0004   # fifo  \n# between\n0:1 0x796d # status\n1:1 0x0008\n0:22 0x0001  # pageReg\n");
    // An mdio dump, in pieces of any size.
    const std::string mdio = "0x0013: 0x0084\r\n0x0016: 0x0002\r\n";
    TextSource source3(mdio, "port.mdio");
    DumpBus onPage2(source3, {Format::mdio, 2});
    onPage2.write(0, {19, {}}, 0);
    class Trickle : public Source {
    public:
        explicit Trickle(std::string text) : text_(std::move(text)) {}
        std::size_t read(char* into, std::size_t) override {
            if (at_ == text_.size()) return 0;
            *into = text_[at_++];
            return 1;
        }
        const std::string& name() const noexcept override { return name_; }

    private:
        std::string text_, name_ = "trickle";
        std::size_t at_ = 0;
    } trickle(mdio);
    std::string out;
    onPage2.write(trickle, [&](std::string_view piece) { out.append(piece); });
    EXPECT_EQ(out, "0x0013: 0x0000\r\n0x0016: 0x0002\r\n");

    // Refused at its first refused line, which the library refuses too, and
    // read no further: the line after it is never reached.
    TextSource bad("0:1 0x1\n0:2 0x10000\n0:3 x\n", "bad.dump");
    try {
        DumpBus refused(bad, {});
        ADD_FAILURE() << "accepted";
    } catch (const DumpRefused& e) {
        EXPECT_STREQ(e.what(), "bad.dump: line 2 refused; the dump is not used");
        ASSERT_EQ(e.refusals.size(), 1u);
        EXPECT_EQ(e.refusals[0].refusal, "register word 0x10000 is wider than 16 bits");
        EXPECT_EQ(e.refused, 1u);
    }
}

// An MDIO name as the kernel writes it: the bus id up to the last ':', the
// address in two lower-case hexadecimal digits; written back the same.
TEST(EngineMdio, NamesAsTheKernelWritesThem) {
    const struct {
        std::string_view text, outcome;  // the bus and address, or the refusal
    } cases[] = {
        {"stmmac-0:01", "stmmac-0 1"},
        {"fixed-0:1f", "fixed-0 31"},
        {"mdio-mux:2:0a", "mdio-mux:2 10"},
        {"eth0", "not an MDIO name: eth0; give BUS:ADDR, as in stmmac-0:01"},
        {":00", "the MDIO bus id is empty: :00; give BUS:ADDR, as in stmmac-0:01"},
        {"a/b:00", "an MDIO bus id holds no / and is not . or ..: a/b:00"},
        {".:00", "an MDIO bus id holds no / and is not . or ..: .:00"},
        {"bus:20", "the PHY address of an MDIO name is two lower-case hexadecimal digits, 00 to 1f: bus:20"},
        {"bus:0A", "the PHY address of an MDIO name is two lower-case hexadecimal digits, 00 to 1f: bus:0A"},
        {"bus:001", "the PHY address of an MDIO name is two lower-case hexadecimal digits, 00 to 1f: bus:001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outcome([&] {
                      const MdioName name = MdioName::parse(c.text);
                      EXPECT_EQ(name.text(), c.text);
                      return name.bus + " " + std::to_string(name.address);
                  }),
                  c.outcome);
    }
}
