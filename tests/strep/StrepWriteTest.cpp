// SPDX-License-Identifier: MIT
#include "AllRegisters.h"

#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

using namespace ZovIvidov;
using ZodErudadIzeve::Constants;
using ZodErudadIzeve::PortId;

namespace {

template <class T>
std::string text(const T& v) {
    // The unqualified call also looks in the argument's namespace, so one helper serves the types
    // of both ZovIvidov and ZodErudadIzeve. The characters are copied before the temporary they
    // are viewed in is destroyed.
    return std::string(valueToStrep(v).view());
}

// What operator<< writes into a stream whose width, fill and locale are set.
template <class T>
std::string streamed(const T& v) {
    std::ostringstream os;
    // The locale takes over the facet, which is created with a reference count of zero, and
    // deletes it with its last copy.
    os.imbue(std::locale(std::locale::classic(), new std::numpunct<char>));
    // These settings would show in formatted output: a plain 4416 would come out as 0x1140 behind
    // a run of asterisks.
    os << std::setw(120) << std::setfill('*') << std::hex << std::showbase;
    // The operator has to return the very stream it was given, or chained output would go
    // elsewhere.
    std::ostream& back = os << v;
    EXPECT_EQ(&back, &os);
    return os.str();
}

}  // namespace

// Literal texts for each form: named attributes inside Value, a bare decimal number, a quoted
// enumerator and the empty text of Constants. 35840 is 0x8c00, and 0x1fffff has its 21 low bits
// set.
TEST(StrepWrite, WorkedExamples) {
    EXPECT_EQ(text(HalConstants()), "Value('ZovIvidov::HalConstants', ** {'pageOffset': 22, 'cl22To45DevType': 3})");
    EXPECT_EQ(text(Clause22Address(4, 26)), "Value('ZovIvidov::Clause22Address', ** {'page': 4, 'offset': 26})");
    EXPECT_EQ(text(CopperStatus1(35840)), "35840");
    EXPECT_EQ(text(CopperStatus1::copperSpeed1000m), "'copperSpeed1000m'");
    EXPECT_EQ(text(Constants()), "");
    EXPECT_EQ(text(PortId(3)), "3");
    EXPECT_EQ(text(Address(0x1fffff)), "2097151");
}

TEST(StrepWrite, RegisterMapNestsEveryAddressInTableOrder) {
    const std::string t = text(AlaskaAddresses());
    // rfind with position 0 can match at the start only, which makes this a prefix test.
    EXPECT_EQ(t.rfind("Value('ZovIvidov::AlaskaAddresses', ** {'copperControl': Value('ZovIvidov::Clause22Address', ** "
                      "{'page': 0, 'offset': 0}), 'copperStatus': Value('ZovIvidov::Clause22Address', ** {'page': 0, "
                      "'offset': 1}), 'copperAdv': ",
                      0),
              0u);
    // The closing characters end the last address first and then the map itself, so nothing may
    // follow the temperature entry.
    const std::string tail = "'temperature': Value('ZovIvidov::Clause22Address', ** {'page': 6, 'offset': 27})})";
    EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
    // Duplicates are written as they are: still every entry, each complete.
    AlaskaAddresses same;
    // Writes one and the same address over each attribute, so that the entries differ in name
    // alone.
    ZovTest::forEachAttribute<AlaskaAddresses>([&](auto a) { decltype(a)::write(same, Clause22Address(1, 1)); });
    const std::string dup = text(same);
    const std::string entry = "Value('ZovIvidov::Clause22Address', ** {'page': 1, 'offset': 1})";
    std::size_t count = 0;
    // The search resumes one character after each hit; the count then has to equal the number of
    // attributes.
    for (std::size_t at = dup.find(entry); at != std::string::npos; at = dup.find(entry, at + 1)) ++count;
    EXPECT_EQ(count, AlaskaAddresses::Attributes::size);
    // The first name starts at 40, the length of the opening "Value('ZovIvidov::AlaskaAddresses',
    // ** {".
    EXPECT_EQ(dup.find("'copperControl': " + entry + ", 'copperStatus': " + entry), 40u);
}

TEST(StrepWrite, LedSettingBeginsWithTheRecordPointer) {
    const char* flagsOff = ", 'green': False, 'yellow': False, 'blink': False, 'autoGreen': False, 'autoYellow': False})";
    EXPECT_EQ(text(LedSetting()),
              std::string("Value('ZovIvidov::LedSetting', ** {'ledCtrl': RawPtr('MAD_LED_CTRL_DATA', null)") + flagsOff);
    MAD_LED_CTRL_DATA record;
    std::memset(&record, 0, sizeof record);
    LedSetting bound;
    bound.ledCtrlIs(&record);
    // Sets the first and the last flag only, so flags written in the wrong order would show.
    bound.greenIs(true);
    bound.autoYellowIs(true);
    // The record's address differs from run to run, so the expected pointer text is made by the
    // library's own function and not spelled out.
    EXPECT_EQ(text(bound), std::string("Value('ZovIvidov::LedSetting', ** {'ledCtrl': ") +
                               Qim::valueToStrepOfRawPtr(&record, typeid(MAD_LED_CTRL_DATA)).charPtr() +
                               ", 'green': True, 'yellow': False, 'blink': False, 'autoGreen': False, "
                               "'autoYellow': True})");
}

TEST(StrepWrite, NumberFormIsTheWholeWord) {
    ZovTest::forEachRegister([](auto r) {
        using R = decltype(r);
        EXPECT_EQ(text(R(0)), "0");
        EXPECT_EQ(text(R(0xffff)), "65535");
        // 0x18c00 is 65536 + 35840 = 101376; a writer that kept 16 bits would give 35840.
        EXPECT_EQ(text(R(0x18c00)), "101376") << R::qimShortName;  // bit 16 is not dropped
        EXPECT_EQ(text(R(0xffffffff)), "4294967295");
    });
}

// Each case holds the text form and the streamed form of one value. They may differ by the
// surrounding quotes alone, for the fallback names too.
TEST(StrepWrite, EnumerationsQuoteTheirNameAndStreamItBare) {
    struct Case {
        std::string strep, streamed, expected;
    };
    const Case cases[] = {
        {text(CopperStatus1::copperSpeedInvalid), streamed(CopperStatus1::copperSpeedInvalid), "copperSpeedInvalid"},
        {text(QsgmiiSpecificStatus::qsgmiiSpeed10m), streamed(QsgmiiSpecificStatus::qsgmiiSpeed10m), "qsgmiiSpeed10m"},
        {text(blink670ms), streamed(blink670ms), "blink670ms"},
        // A number that is none of the enumerators: the fallback name.
        {text(static_cast<CopperStatus1::Speed>(7)), streamed(static_cast<CopperStatus1::Speed>(7)),
         "CopperStatus1::Speed(7)"},
        {text(static_cast<LedBlinkRate>(9)), streamed(static_cast<LedBlinkRate>(9)), "LedBlinkRate(9)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.strep, "'" + c.expected + "'");
        EXPECT_EQ(c.streamed, c.expected);
    }
}

// Width, fill, base and locale have no effect: the stream gets the text.
TEST(StrepWrite, StreamWritesTheTextUnformatted) {
    // 0x1140 is 4416: the decimal text comes through although the stream is set to hexadecimal
    // with a base prefix.
    EXPECT_EQ(streamed(CopperControl(0x1140)), "4416");
    EXPECT_EQ(streamed(Address(0x30001)), "196609");
    EXPECT_EQ(streamed(PortId(2)), "2");
    EXPECT_EQ(streamed(Clause22Address(4, 26)), text(Clause22Address(4, 26)));
    EXPECT_EQ(streamed(AlaskaAddresses()), text(AlaskaAddresses()));
    EXPECT_EQ(streamed(HalConstants()), text(HalConstants()));
    EXPECT_EQ(streamed(LedSetting()), text(LedSetting()));
    EXPECT_EQ(streamed(Constants()), "");
    // The width stays set for the next formatted output, as with any
    // unformatted write.
    std::ostringstream os;
    // Temperature leaves the width of 4 untouched, so it pads the following 1 to three blanks and
    // a digit.
    os << std::setw(4) << Temperature(7) << 1;
    EXPECT_EQ(os.str(), "7   1");
}

TEST(StrepWrite, StreamErrorsStayInTheStream) {
    std::ostringstream os;
    // The stream is bad before the first write. With the default exception mask nothing is thrown,
    // and both insertions have to leave the buffer empty.
    os.setstate(std::ios::badbit);
    os << Clause22Address(1, 2) << CopperStatus1::copperSpeed10m;
    EXPECT_TRUE(os.bad());
    EXPECT_EQ(os.str(), "");
}

// Qualified calls work as well as argument-dependent ones.
TEST(StrepWrite, FoundInEachTypesNamespace) {
    // Names the namespace outright, so these calls do not rely on the argument's type to find the
    // function.
    EXPECT_EQ(ZovIvidov::valueToStrep(MacStatus(5)), "5");
    EXPECT_EQ(ZodErudadIzeve::valueToStrep(PortId(1)), "1");
    EXPECT_EQ(ZovIvidov::valueToStrep(blink42ms), "'blink42ms'");
}
