// SPDX-License-Identifier: MIT
#include "AllRegisters.h"
#include "RangeError.h"

#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <gtest/gtest.h>

#include <string>

using namespace ZovIvidov;
using ZodErudadIzeve::Constants;
using ZodErudadIzeve::PortId;
using ZovTest::rangeMessage;

namespace {

// Reads the whole string as one T. The null pointer is never a value to read from here: its type
// tells the framework which type to build.
template <class T>
T parse(const char* s) {
    return Qim::strepToValue(Qim::String8(s), static_cast<T*>(nullptr));
}

// The message of the error parsing `s` as T raises, or "(no exception)".
template <class T>
std::string failure(const char* s) {
    return rangeMessage([s] { parse<T>(s); });
}

// One row of the failure table: how to parse, what to parse and the exact message expected.
struct Failure {
    // Each instance of failure<T> has this signature whatever T is, which lets rows for different
    // types share one array.
    std::string (*parse)(const char*);
    // Both pointers are borrowed, so a text built at run time has to outlive the table.
    const char* input;
    const char* message;
};

// The text up to and including the opening brace, 40 characters here, so the first attribute
// starts at column 40. Columns count from 0.
const char* const c22 = "Value('ZovIvidov::Clause22Address', ** {";
const char* const hal = "Value('ZovIvidov::HalConstants', ** {";

// The first operand is made a std::string because two plain character pointers cannot be added.
std::string cat(const char* a, const char* b) { return std::string(a) + b; }

}  // namespace

// The basic forms: a value with attributes in either order, one with attributes left out, a
// register as a plain number and an enumerator as a quoted name.
TEST(StrepRead, WorkedExamples) {
    EXPECT_EQ(parse<Clause22Address>("Value('ZovIvidov::Clause22Address', ** {'page': 4, 'offset': 26})"),
              Clause22Address(4, 26));
    EXPECT_EQ(parse<Clause22Address>("  Value ( 'ZovIvidov::Clause22Address' , ** { 'offset' : 26 , 'page' : 4 } ) "),
              Clause22Address(4, 26));
    // An attribute that is not mentioned keeps its default, here offset 0.
    EXPECT_EQ(parse<Clause22Address>("Value('ZovIvidov::Clause22Address', ** {'page': 4})"), Clause22Address(4, 0));
    EXPECT_EQ(parse<HalConstants>("Value('ZovIvidov::HalConstants', ** {})"), HalConstants());
    // The value itself takes columns 0 to 64, so the stray x is at 65. The message repeats the
    // complete input behind the column.
    EXPECT_EQ(failure<Clause22Address>("Value('ZovIvidov::Clause22Address', ** {'page': 4, 'offset': 26})x"),
              "junk at column 65 deserializing Value('ZovIvidov::Clause22Address', ** {'page': 4, 'offset': 26})x");
    // 35840 is 0x8c00, whose bits 15..14 are binary 10, the number of copperSpeed1000m.
    EXPECT_EQ(parse<CopperStatus1>("35840").speed(), CopperStatus1::copperSpeed1000m);
    EXPECT_EQ(parse<CopperStatus1::Speed>("'copperSpeed1000m'"), CopperStatus1::copperSpeed1000m);
}

TEST(StrepRead, WhiteSpaceOfAnyKindBetweenEveryToken) {
    // Covers tab, newline, carriage return, vertical tab and form feed. The attributes come in
    // reverse order and one number is hexadecimal, 0x10, read as 16.
    EXPECT_EQ(parse<HalConstants>("\n\tValue\n(\t'ZovIvidov::HalConstants'\r\n,\v**\f{\n'cl22To45DevType'\n:\n7\n,\n"
                                  "'pageOffset'\t:\t0x10\n}\n)\n\n"),
              [] {
                  HalConstants h;
                  h.pageOffsetIs(16);
                  h.cl22To45DevTypeIs(7);
                  return h;
              }());
    // The opposite extreme: no white space at all is accepted too, even around the two stars.
    EXPECT_EQ(parse<Constants>("Value('ZodErudadIzeve::Constants',**{})"), Constants());
    EXPECT_EQ(parse<Constants>(" Value ( 'ZodErudadIzeve::Constants' , ** {   } ) "), Constants());
}

// A repeated name is no error. Each occurrence is stored as it is read, so page 1 is replaced by
// page 2, and other attributes in between are kept.
TEST(StrepRead, AttributesInAnyOrderTheLastOneWinning) {
    EXPECT_EQ(parse<Clause22Address>("Value('ZovIvidov::Clause22Address', ** {'page': 1, 'page': 2})"),
              Clause22Address(2, 0));
    EXPECT_EQ(parse<Clause22Address>("Value('ZovIvidov::Clause22Address', ** {'offset': 9, 'page': 1, 'offset': 3})"),
              Clause22Address(1, 3));
}

// A nested value is built afresh from its own type's defaults and then replaces the entry. Writing
// only the page therefore does not keep the offset that the entry had in the default map.
TEST(StrepRead, NestedEntryStartsFromTheAddressDefaults) {
    const AlaskaAddresses m = parse<AlaskaAddresses>(
        "Value('ZovIvidov::AlaskaAddresses', ** {'temperature': Value('ZovIvidov::Clause22Address', ** {'page': 7}), "
        "'macStatus': Value('ZovIvidov::Clause22Address', ** {})})");
    EXPECT_EQ(m.temperature(), Clause22Address(7, 0));  // not offset 27 of the register map
    EXPECT_EQ(m.macStatus(), Clause22Address(0, 0));
    AlaskaAddresses expected;
    expected.temperatureIs(Clause22Address(7, 0));
    expected.macStatusIs(Clause22Address(0, 0));
    EXPECT_EQ(m, expected);  // every other entry keeps the map's default
}

// Reading stores the attributes: no setter runs, so none of their side
// effects (greenIs ends autoGreen) applies.
TEST(StrepRead, LedSettingFlagsAreStoredAsWritten) {
    // The combinations are ones that setters could disturb: autoGreen together with green, and
    // autoYellow together with a yellow that is explicitly False.
    const LedSetting s =
        parse<LedSetting>("Value('ZovIvidov::LedSetting', ** {'autoGreen': True, 'green': True, 'autoYellow': True, "
                          "'yellow': False, 'blink': True})");
    EXPECT_TRUE(s.green());
    EXPECT_TRUE(s.autoGreen());
    EXPECT_TRUE(s.autoYellow());
    EXPECT_FALSE(s.yellow());
    EXPECT_TRUE(s.blink());
    // The text cannot carry this pointer, and the name ledCtrl is refused as an attribute in the
    // failure table below, so it stays null after reading.
    EXPECT_EQ(s.ledCtrl(), nullptr);
}

// The number form of a register takes the full 32 bits although the register is 16 bits wide.
// Words above 0xffff are kept as they are, and the first number refused is 2 to the power 32.
TEST(StrepRead, NumberFormBounds) {
    ZovTest::forEachRegister([](auto r) {
        using R = decltype(r);
        EXPECT_EQ(parse<R>("65536").value(), 65536u);
        EXPECT_EQ(parse<R>("4294967295").value(), 0xffffffffu);
        EXPECT_EQ(parse<R>("0xdeadbeef").value(), 0xdeadbeefu);
        EXPECT_EQ(failure<R>("4294967296"), "integer 4294967296 at column 0 does not fit 32 unsigned bits (in attribute value)");
    });
    // The largest accepted values of the two types with a range of their own; one more is refused
    // in the table below.
    EXPECT_EQ(parse<Address>("2097151"), Address(0x1fffff));
    EXPECT_EQ(parse<PortId>("3"), PortId(3));
}

// The reader's failures, each with its exact message.
TEST(StrepRead, FailuresNameWhatWentWrong) {
    // Held in a named string because its row stores just the c_str() pointer. A temporary would be
    // gone before the loop at the end reads it.
    const std::string cl22Page256 = cat(c22, "'page': 256})");
    const std::string halPrematureEnd = cat(hal, "'pageOffset': 1");
    // Columns count from 0 in the outermost text, also for nested values. For the page of -3 that
    // is 40 characters up to the outer brace, 11 for the attribute name, 40 for the inner opening
    // and 8 for 'page', which makes 99. A number passes two checks in turn: PortId refuses 259
    // because it does not fit 8 bits, but 4 because of its own limit. White space in front of a
    // bare number is not skipped, so " 1" fails at column 0.
    const Failure cases[] = {
        // Input ends where an attribute or the closing brace is expected.
        {failure<HalConstants>, "Value('ZovIvidov::HalConstants', ** {'pageOffset': 1", "premature end of value type HalConstants"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {", "premature end of value type Clause22Address"},
        {failure<LedSetting>, "Value('ZovIvidov::LedSetting', ** { 'green': True ", "premature end of value type LedSetting"},
        {failure<AlaskaAddresses>, "Value('ZovIvidov::AlaskaAddresses', ** {\n", "premature end of value type AlaskaAddresses"},
        {failure<Constants>, "Value('ZodErudadIzeve::Constants', ** {", "premature end of value type Constants"},
        // A name the table does not accept, exactly and case-sensitively.
        {failure<HalConstants>, "Value('ZovIvidov::HalConstants', ** {'PageOffset': 1})", "HalConstants has no such attribute: PageOffset"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {'toCl45': 1})", "Clause22Address has no such attribute: toCl45"},
        {failure<LedSetting>, "Value('ZovIvidov::LedSetting', ** {'ledCtrl': 0})", "LedSetting has no such attribute: ledCtrl"},
        {failure<LedSetting>, "Value('ZovIvidov::LedSetting', ** {'greenIs': True})", "LedSetting has no such attribute: greenIs"},
        {failure<AlaskaAddresses>, "Value('ZovIvidov::AlaskaAddresses', ** {'pageReg ': 1})", "AlaskaAddresses has no such attribute: pageReg "},
        {failure<Constants>, "Value('ZodErudadIzeve::Constants', ** {'coresPerChip': 2})", "Constants has no such attribute: coresPerChip"},
        {failure<Constants>, "Value('ZodErudadIzeve::Constants', ** {'': 2})", "Constants has no such attribute: "},
        // Left over after a complete value.
        {failure<HalConstants>, "Value('ZovIvidov::HalConstants', ** {}) ;", "junk at column 40 deserializing Value('ZovIvidov::HalConstants', ** {}) ;"},
        {failure<MacStatus>, "12 ", "junk at column 2 deserializing 12 "},
        {failure<LedBlinkRate>, "'blink42ms' ", "junk at column 11 deserializing 'blink42ms' "},
        // Range checks of the number-form types.
        {failure<Address>, "2097152", "Address::value < 0 or > 0x1fffff not allowed"},
        {failure<PortId>, "4", "PortId::value < 0 or > 3 not allowed"},
        {failure<PortId>, "255", "PortId::value < 0 or > 3 not allowed"},
        // Numbers that do not fit their field are refused, never cut.
        {failure<PortId>, "259", "integer 259 at column 0 does not fit 8 unsigned bits (in attribute value)"},
        {failure<PortId>, "-1", "integer -1 at column 0 does not fit 8 unsigned bits (in attribute value)"},
        {failure<Address>, "-2097151", "integer -2097151 at column 0 does not fit 32 unsigned bits (in attribute value)"},
        {failure<Clause22Address>, cl22Page256.c_str(), "integer 256 at column 48 does not fit 8 unsigned bits (in attribute page)"},
        {failure<HalConstants>, "Value('ZovIvidov::HalConstants', ** {'cl22To45DevType': 65536})",
         "integer 65536 at column 56 does not fit 16 unsigned bits (in attribute cl22To45DevType)"},
        {failure<HalConstants>, "Value('ZovIvidov::HalConstants', ** {'pageOffset': 99999999999999999999})",
         "integer out of range at column 51 (in attribute pageOffset)"},
        // A nested error is raised again under the outer attribute.
        {failure<AlaskaAddresses>, "Value('ZovIvidov::AlaskaAddresses', ** {'pageReg': Value('ZovIvidov::Clause22Address', ** {'pag': 1})})",
         "Clause22Address has no such attribute: pag (in attribute pageReg)"},
        {failure<AlaskaAddresses>, "Value('ZovIvidov::AlaskaAddresses', ** {'pageReg': Value('ZovIvidov::Clause22Address', ** {'page': -3})})",
         "integer -3 at column 99 does not fit 8 unsigned bits (in attribute pageReg.page)"},
        {failure<AlaskaAddresses>, "Value('ZovIvidov::AlaskaAddresses', ** {'pageReg': Value('ZovIvidov::HalConstants', ** {})})",
         "expected \" 'ZovIvidov::Clause22Address'\" at column 69 (in attribute pageReg)"},
        {failure<AlaskaAddresses>, "Value('ZovIvidov::AlaskaAddresses', ** {'pageReg': 22})",
         "expected \" Value\" at column 51 (in attribute pageReg)"},
        // Enumerator names.
        {failure<CopperStatus1::Speed>, "'CopperSpeed10m'", "Speed"},
        {failure<QsgmiiSpecificStatus::Speed>, "'copperSpeed10m'", "Speed"},
        {failure<LedBlinkRate>, "'blink1s'", "LedBlinkRate"},
        {failure<LedBlinkRate>, "blink42ms", "expected a quoted string at column 0"},
        // The framework's literal matcher and primitive readers.
        {failure<Constants>, "", "expected \" Value\" at column 0"},
        {failure<Clause22Address>, "value('ZovIvidov::Clause22Address', ** {})", "expected \" Value\" at column 0"},
        {failure<Clause22Address>, "Value('ZovIvidov::Address', ** {})", "expected \" 'ZovIvidov::Clause22Address'\" at column 18"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address' ** {})", "expected \" ,\" at column 35"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', * * {})", "expected \" **\" at column 37"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {'page' 4})", "expected \" : \" at column 47"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {'page': 4 'offset': 1})", "expected \", \" at column 50"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {} x", "expected \") \" at column 42"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {, 'page': 4})", "expected a quoted string at column 40"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {'page': 4, })", "expected a quoted string at column 51"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {page: 4})", "expected a quoted string at column 40"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {'page", "expected a closing ' at column 45"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {'page': })", "expected an integer at column 48 (in attribute page)"},
        {failure<Clause22Address>, "Value('ZovIvidov::Clause22Address', ** {'page': 0x})", "expected a hexadecimal digit at column 50 (in attribute page)"},
        {failure<LedSetting>, "Value('ZovIvidov::LedSetting', ** {'blink': true})", "expected True or False at column 44 (in attribute blink)"},
        {failure<LedSetting>, "Value('ZovIvidov::LedSetting', ** {'blink': 1})", "expected True or False at column 44 (in attribute blink)"},
        {failure<CopperControl>, " 1", "expected an integer at column 0 (in attribute value)"},
        {failure<CopperControl>, "", "expected an integer at column 0 (in attribute value)"},
    };
    // EXPECT lets the remaining rows run after a failure, and the input is printed because several
    // rows share the same message.
    for (const Failure& c : cases) EXPECT_EQ(c.parse(c.input), c.message) << "input: " << c.input;
}

// A failed read leaves the caller's value as it was and `it` where the
// failure was found.
TEST(StrepRead, FailureChangesNothing) {
    AlaskaAddresses m;
    // A value that is neither the default nor in the text, so an overwritten or reset entry would
    // show in the comparison.
    m.pageRegIs(Clause22Address(9, 9));
    const AlaskaAddresses before = m;
    // The first entry and the page of the second are valid, so the failure comes when part of the
    // value has already been read.
    const Qim::String8 s(
        "Value('ZovIvidov::AlaskaAddresses', ** {'copperControl': Value('ZovIvidov::Clause22Address', ** {'page': 5}), "
        "'pageReg': Value('ZovIvidov::Clause22Address', ** {'page': 1, 'offset': 999})})");
    Qim::String8::IteratorConst it = s.begin();
    try {
        // The constructor throws before the assignment begins, which is why m keeps its old value.
        m = AlaskaAddresses(it, s.end());
        ADD_FAILURE() << "no exception";
    } catch (const Qim::RangeException& e) {
        EXPECT_STREQ(e.what(), "integer 999 at column 182 does not fit 8 unsigned bits (in attribute pageReg.offset)");
    }
    EXPECT_EQ(m, before);
    // The message gives the column where 999 starts, 182, while the iterator has moved past its
    // three digits to 185.
    EXPECT_EQ(it.position(), 185u);
}

// The parsing constructor reads one value and leaves `it` just behind it,
// so values can follow each other in one string.
TEST(StrepRead, ParsingConstructorStopsBehindTheValue) {
    // Three values in a row: one in the Value form, a bare number and a quoted enumerator. The
    // comma belongs to none of them.
    const Qim::String8 s("Value('ZovIvidov::Clause22Address', ** {'page': 1}) \n 17,'blink84ms'");
    Qim::String8::IteratorConst it = s.begin();
    const Clause22Address a(it, s.end());
    EXPECT_EQ(a, Clause22Address(1, 0));
    // The closing parenthesis is at column 50, and the space, newline and space behind it bring
    // the position to 54. The number reader that follows needs this, as it does not skip leading
    // white space.
    EXPECT_EQ(it.position(), 54u);  // white space after ")" is consumed
    const CopperStatus1 c(it, s.end());
    EXPECT_EQ(c.value(), 17u);
    // Reading the number ends at the first character that is not part of it, so the caller has to
    // step over the comma.
    EXPECT_EQ(*it, ',');
    ++it;
    // An enumeration has no parsing constructor, so this function does the same job and moves the
    // iterator likewise.
    EXPECT_EQ(sequenceToValue(it, s.end(), static_cast<LedBlinkRate*>(nullptr)), blink84ms);
    EXPECT_EQ(it, s.end());
}

// The attribute reader of a nested value type runs its parsing constructor
// and names the attribute in front of the nested one.
TEST(StrepRead, NestedAttributeReaderNamesBothAttributes) {
    const Qim::String8 good("Value('ZovIvidov::Clause22Address', ** {'offset': 30})");
    Qim::String8::IteratorConst it = good.begin();
    // The caller passes in the name of the outer attribute. It has no influence on the value and
    // serves to label an error.
    EXPECT_EQ(Qim::deserializeAttr(it, good.end(), static_cast<Clause22Address*>(nullptr), Qim::String8("temperature")),
              Clause22Address(0, 30));
    EXPECT_EQ(it, good.end());
    const Qim::String8 bad("Value('ZovIvidov::Clause22Address', ** {'offset': 300})");
    // Set to the start of the other string, since an iterator has to be paired with the end of the
    // string it walks.
    it = bad.begin();
    try {
        Qim::deserializeAttr(it, bad.end(), static_cast<Clause22Address*>(nullptr), Qim::String8("temperature"));
        ADD_FAILURE() << "no exception";
    } catch (const Qim::RangeException& e) {
        // text() is the bare description. The attribute names are kept apart from it, and
        // message() is where they appear as "(in attribute ...)".
        EXPECT_EQ(e.text(), "integer 300 at column 50 does not fit 8 unsigned bits");
        // Ends the test here if the count is wrong, because the next lines index both elements.
        ASSERT_EQ(e.identifiers().size(), 2u);
        // The outermost name comes first, the order in which a message joins them with a dot, as
        // in pageReg.offset.
        EXPECT_EQ(e.identifiers()[0], "temperature");
        EXPECT_EQ(e.identifiers()[1], "offset");
    }
}

// A NUL byte is part of the text like any other: the message quotes the
// whole input, and what() the whole message, the NUL written \x00.
TEST(StrepRead, NulBytesKeptInMessages) {
    using namespace std::string_literals;
    // Returns message() and what() side by side, since the two treat a NUL differently. The parser
    // to run is passed in so that one helper serves both types.
    auto raised = [](const std::string& text, auto parseAs) {
        try {
            // Built from pointer and length. From the pointer alone the text would end at the NUL
            // and the part behind it would be lost.
            parseAs(Qim::String8(text.data(), text.size()));
        } catch (const Qim::RangeException& e) {
            // message() has a length and can hold the NUL itself, but what() returns a C string,
            // which would end there if the NUL were not written out. Both are copied while the
            // exception still exists.
            return std::pair{std::string(e.message().view()), std::string(e.what())};
        }
        return std::pair{"(no exception)"s, ""s};
    };
    // The s suffix keeps the characters behind the NUL; a plain literal converted to a string
    // would stop after 35840. The number ends at column 5, so the NUL is the first character of
    // the junk.
    const auto junk = raised("35840\0junk"s, [](const Qim::String8& s) { Qim::strepToValue(s, static_cast<CopperControl*>(nullptr)); });
    EXPECT_EQ(junk.first, "junk at column 5 deserializing 35840\0junk"s);
    EXPECT_EQ(junk.second, "junk at column 5 deserializing 35840\\x00junk");
    // Here the NUL sits inside a quoted attribute name. It must not shorten the name to pa,
    // neither in the lookup nor in the message.
    const auto name = raised("Value('ZovIvidov::Clause22Address', ** {'pa\0ge': 1})"s,
                             [](const Qim::String8& s) { Qim::strepToValue(s, static_cast<Clause22Address*>(nullptr)); });
    EXPECT_EQ(name.first, "Clause22Address has no such attribute: pa\0ge"s);
    EXPECT_EQ(name.second, "Clause22Address has no such attribute: pa\\x00ge");
}
