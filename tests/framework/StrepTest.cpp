// SPDX-License-Identifier: MIT
#include <Qim/Strep.h>
#include <Qim/Types.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

using Qim::String8;
using It = String8::IteratorConst;

namespace {

// Checks the text form of values both ways: writers that turn primitives, strings and raw pointers
// into text, and readers that parse through an iterator they advance. Most reader tests are
// tables: checkAll passes each input to run, which calls a reader and records its result or error
// with the position reached, so a case also fixes how much input is consumed on failure. Later
// tests cover what builds on the readers: attribute paths in errors, range checks for narrow
// types, and whole-string parsing that refuses leftovers. The empty Probe only lends its type name
// to the raw pointer test.
struct Probe {};

// What a reader gave: its result as text, or the error's what(); and the
// position it left `it` at.
struct Outcome {
    std::string text;
    std::size_t at;
};

// Only RangeException becomes an outcome; an exception of another class leaves the helper and
// fails the test.
template <class Read>
Outcome run(const char* input, Read read) {
    const String8 s(input);
    It it = s.begin();
    try {
        // Braces evaluate their elements from left to right, so the position is taken after the
        // reader has moved the iterator. Function call arguments would not give that order.
        return {read(it, s.end()), it.position()};
    } catch (const Qim::RangeException& e) {
        return {std::string("error: ") + e.what(), it.position()};
    }
}

// The null pointer only selects the overload by its type; the value comes back as the return
// value. The two helpers below work the same way, so that checkAll can take any of them.
std::string integer(It& it, const It& end) {
    return std::to_string(Qim::sequenceToValue(it, end, static_cast<long long*>(nullptr)));
}
std::string boolean(It& it, const It& end) {
    return Qim::sequenceToValue(it, end, static_cast<bool*>(nullptr)) ? "true" : "false";
}
std::string quoted(It& it, const It& end) {
    return std::string(Qim::sequenceToValue(it, end, static_cast<String8*>(nullptr)).view());
}

// The last field is the position expected after the read, for failures as well as successes.
struct Case {
    const char* input;
    const char* text;
    std::size_t at;
};

template <class Read, std::size_t N>
void checkAll(const Case (&cases)[N], Read read) {
    for (const Case& c : cases) {
        const Outcome o = run(c.input, read);
        EXPECT_EQ(o.text, c.text) << "input: " << c.input;
        EXPECT_EQ(o.at, c.at) << "input: " << c.input;
    }
}

// A value type with a parsing constructor: one integer.
struct Number {
    long long n;
    Number(It& it, const It& end) : n(Qim::sequenceToValue(it, end, static_cast<long long*>(nullptr))) {}
};

}  // namespace

TEST(QimStrepWrite, PrimitiveTexts) {
    EXPECT_EQ(Qim::valueToStrep(true), "True");
    EXPECT_EQ(Qim::valueToStrep(false), "False");
    EXPECT_EQ(Qim::valueToStrep(0ull), "0");
    EXPECT_EQ(Qim::valueToStrep(35840ull), "35840");
    EXPECT_EQ(Qim::valueToStrep(4294967295ull), "4294967295");
    EXPECT_EQ(Qim::valueToStrep(4294967296ull), "4294967296");
    EXPECT_EQ(Qim::valueToStrep(~0ull), "18446744073709551615");
    // The most negative value has no positive counterpart in long long, so a writer that simply
    // negates it would overflow.
    EXPECT_EQ(Qim::valueToStrep(LLONG_MIN), "-9223372036854775808");
    // Narrower integers write as their number, never as a character or boolean.
    EXPECT_EQ(Qim::valueToStrep(Qim::U8{255}), "255");
    EXPECT_EQ(Qim::valueToStrep(Qim::U16{65535}), "65535");
    EXPECT_EQ(Qim::valueToStrep(Qim::U32{0xffffffff}), "4294967295");
    EXPECT_EQ(Qim::valueToStrep(Qim::S16{-25}), "-25");
    // Without the C++ escapes the input is it's a\b, 8 characters. The quote and the backslash
    // each gain a backslash and the whole gains two quotes, which makes 12.
    EXPECT_EQ(Qim::valueToStrep(String8("it's a\\b")), "'it\\'s a\\\\b'");
    EXPECT_EQ(Qim::valueToStrep(String8()), "''");
}

TEST(QimStrepWrite, RawPointerNamesTypeAndAddress) {
    const Probe probe{};
    const String8 text = Qim::valueToStrepOfRawPtr(&probe, typeid(Probe));
    EXPECT_EQ(text, Qim::format("RawPtr('(anonymous namespace)::Probe', %p)", static_cast<const void*>(&probe)));
    EXPECT_EQ(Qim::valueToStrepOfRawPtr(nullptr, typeid(Probe)), "RawPtr('(anonymous namespace)::Probe', null)");
}

TEST(QimStrepRead, Integers) {
    // The hexadecimal prefix counts only without a sign: -0x1 reads as -0 and stops at the x,
    // position 2. An out-of-range error names the column where the number starts, while the
    // iterator stays on the digit that did not fit: 9223372036854775808 has 19 digits, the first
    // 18 fit, so it stops at 18.
    const Case cases[] = {
        {"0", "0", 1},
        {"35840", "35840", 5},
        {"007", "7", 3},
        {"-0", "0", 2},
        {"-42,", "-42", 3},
        {"0x8c00", "35840", 6},
        {"0XfFfF", "65535", 6},
        {"9223372036854775807", "9223372036854775807", 19},
        {"-9223372036854775808", "-9223372036854775808", 20},
        {"0x7fffffffffffffff", "9223372036854775807", 18},
        {"12 ", "12", 2},  // no white space consumed after
        {"0y", "0", 1},
        {"", "error: expected an integer at column 0", 0},
        {" 1", "error: expected an integer at column 0", 0},
        {"+1", "error: expected an integer at column 0", 0},
        {"-", "error: expected a decimal digit at column 1", 1},
        {"-x", "error: expected a decimal digit at column 1", 1},
        {"0x", "error: expected a hexadecimal digit at column 2", 2},
        {"0xg", "error: expected a hexadecimal digit at column 2", 2},
        {"-0x1", "0", 2},
        {"9223372036854775808", "error: integer out of range at column 0", 18},
        {"-9223372036854775809", "error: integer out of range at column 0", 19},
        {"18446744073709551616", "error: integer out of range at column 0", 19},
        {"0x8000000000000000", "error: integer out of range at column 0", 17},
        {"0x10000000000000000", "error: integer out of range at column 0", 18},
    };
    checkAll(cases, integer);
}

TEST(QimStrepRead, Booleans) {
    // A word matches whole or not at all: Tru leaves the iterator at 0, and Truex reads True and
    // leaves the x to the caller.
    const Case cases[] = {
        {"True", "true", 4},
        {"False", "false", 5},
        {"Truex", "true", 4},
        {"true", "error: expected True or False at column 0", 0},
        {"Tru", "error: expected True or False at column 0", 0},
        {"1", "error: expected True or False at column 0", 0},
        {" True", "error: expected True or False at column 0", 0},
        {"", "error: expected True or False at column 0", 0},
    };
    checkAll(cases, boolean);
}

TEST(QimStrepRead, QuotedStrings) {
    // Once the opening quote is read, a failure leaves the iterator at the problem. In 'page\' the
    // escaped quote does not close the string, so the reader reaches the end at 7; in 'a\nb' it
    // stops at 3, on the n after the backslash.
    const Case cases[] = {
        {"'page'", "page", 6},
        {"''", "", 2},
        {"'a b': 1", "a b", 5},
        {"'it\\'s'", "it's", 7},
        {"'a\\\\b'", "a\\b", 6},
        {"'\\''", "'", 4},
        {"page", "error: expected a quoted string at column 0", 0},
        {"\"page\"", "error: expected a quoted string at column 0", 0},
        {" 'page'", "error: expected a quoted string at column 0", 0},
        {"", "error: expected a quoted string at column 0", 0},
        {"'page", "error: expected a closing ' at column 5", 5},
        {"'page\\'", "error: expected a closing ' at column 7", 7},
        {"'a\\nb'", "error: expected \\\\ or \\' after a backslash at column 3", 3},
        {"'a\\", "error: expected \\\\ or \\' after a backslash at column 3", 3},
    };
    checkAll(cases, quoted);
    // Every string the writer makes reads back to itself.
    for (const char* s : {"", "x", "'", "\\", "\\'", "a'b\\c", "  "}) {
        const String8 text = Qim::valueToStrep(String8(s));
        It it = text.begin();
        EXPECT_EQ(Qim::sequenceToValue(it, text.end(), static_cast<String8*>(nullptr)), s);
        EXPECT_EQ(it, text.end());
    }
}

TEST(QimStrepRead, LiteralBlankMatchesAnyRunOfWhiteSpace) {
    // Wraps needString as a reader for run. It gives no value of its own, so a fixed ok stands for
    // success.
    auto need = [](const char* literal) {
        return [literal](It& it, const It& end) {
            Qim::needString(it, end, literal);
            return std::string("ok");
        };
    };
    // A blank in the literal also matches no white space at all, so " Value" accepts Value(
    // directly. White space matched before a mismatch stays consumed: with two blanks and then
    // value, the error is at column 2. Where the literal has no blank, none is accepted, so ", "
    // refuses a blank before the comma.
    const struct {
        const char* literal;
        Case c;
    } cases[] = {
        {" Value", {"Value(", "ok", 5}},
        {" Value", {" \t\r\n\v\fValue", "ok", 11}},
        {" : ", {":1", "ok", 1}},
        {" : ", {"  :  1", "ok", 5}},
        {" ", {"", "ok", 0}},
        {" ", {"x", "ok", 0}},
        {"} ", {"}  )", "ok", 3}},
        {" **", {"* *", "error: expected \" **\" at column 1", 1}},
        {" Value", {"", "error: expected \" Value\" at column 0", 0}},
        {" Value", {"  value", "error: expected \" Value\" at column 2", 2}},
        {" Value", {"Valu", "error: expected \" Value\" at column 4", 4}},
        {", ", {" ,", "error: expected \", \" at column 0", 0}},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.c.input, need(c.literal));
        EXPECT_EQ(o.text, c.c.text) << c.literal << " on " << c.c.input;
        EXPECT_EQ(o.at, c.c.at) << c.literal << " on " << c.c.input;
    }
}

TEST(QimStrepRead, RethrowPutsTheAttributeInFrontOfThePath) {
    String8 outer("pageReg");
    try {
        try {
            Qim::throwRangeException("too big");
        } catch (const Qim::RangeException& e) {
            String8 inner("page");
            // Each level puts its own attribute in front as the exception travels outwards: the
            // path is page after this call and pageReg.page after the next.
            Qim::rethrowFromDeserializeAttr(e, inner);
        }
    } catch (const Qim::RangeException& e) {
        try {
            Qim::rethrowFromDeserializeAttr(e, outer);
        } catch (const Qim::RangeException& again) {
            // text() keeps the original message, while what() adds the path to it.
            EXPECT_EQ(again.text(), "too big");
            ASSERT_EQ(again.identifiers().size(), 2u);
            EXPECT_EQ(again.identifiers()[0], "pageReg");
            EXPECT_STREQ(again.what(), "too big (in attribute pageReg.page)");
            // This is the only way to pass; if either rethrow returned normally, control would
            // reach the FAIL at the end.
            return;
        }
    }
    FAIL() << "no exception";
}

TEST(QimStrepRead, AttributesRefuseNumbersThatDoNotFit) {
    // The argument is used only for its type, which becomes T in the returned reader. Unary plus
    // promotes bool and the narrow integers to int, so a parsed True is expected as 1.
    auto attr = [](auto type) {
        return [](It& it, const It& end) {
            using T = decltype(type);
            return std::to_string(+Qim::deserializeAttr(it, end, static_cast<T*>(nullptr), String8("page")));
        };
    };
    // Two range errors meet here. 256 is read in full and then refused for its width, leaving the
    // iterator at 3; twenty nines already overflow the 64-bit reader at the 19th digit, position
    // 18. A negative number is refused, not wrapped to 255.
    const Case u8[] = {
        {"255", "255", 3},
        {"0xff", "255", 4},
        {"256", "error: integer 256 at column 0 does not fit 8 unsigned bits (in attribute page)", 3},
        {"-1", "error: integer -1 at column 0 does not fit 8 unsigned bits (in attribute page)", 2},
        {"x", "error: expected an integer at column 0 (in attribute page)", 0},
        {"99999999999999999999", "error: integer out of range at column 0 (in attribute page)", 18},
    };
    checkAll(u8, attr(static_cast<unsigned char>(0)));
    const Case u16[] = {
        {"65535", "65535", 5},
        {"65536", "error: integer 65536 at column 0 does not fit 16 unsigned bits (in attribute page)", 5},
    };
    checkAll(u16, attr(static_cast<unsigned short>(0)));
    // The smallest 64-bit value passes the integer reader, so it is the width check that refuses
    // it, after all 20 characters.
    const Case u32[] = {
        {"4294967295", "4294967295", 10},
        {"4294967296", "error: integer 4294967296 at column 0 does not fit 32 unsigned bits (in attribute page)", 10},
        {"-9223372036854775808",
         "error: integer -9223372036854775808 at column 0 does not fit 32 unsigned bits (in attribute page)", 20},
    };
    checkAll(u32, attr(0u));
    const Case flags[] = {
        {"True", "1", 4},
        {"yes", "error: expected True or False at column 0 (in attribute page)", 0},
    };
    checkAll(flags, attr(false));
}

TEST(QimStrepRead, WholeStringRefusesJunk) {
    // Number is built through its parsing constructor, while the calls after it use the readers
    // for built-in types and strings; all go through strepToValue.
    EXPECT_EQ(Qim::strepToValue(String8("0x10"), static_cast<Number*>(nullptr)).n, 16);
    EXPECT_EQ(Qim::strepToValue(String8("-5"), static_cast<long long*>(nullptr)), -5);
    EXPECT_EQ(Qim::strepToValue(String8("'a\\'b'"), static_cast<String8*>(nullptr)), "a'b");
    EXPECT_TRUE(Qim::strepToValue(String8("True"), static_cast<bool*>(nullptr)));
    try {
        // The integer reader stops after 12 and leaves the blank at column 2. A caller reading
        // part of a text may accept that, but here the whole text must be used up.
        Qim::strepToValue(String8("12 "), static_cast<Number*>(nullptr));
        FAIL() << "no exception";
    } catch (const Qim::RangeException& e) {
        EXPECT_STREQ(e.what(), "junk at column 2 deserializing 12 ");
        EXPECT_TRUE(e.identifiers().empty());
    }
}
