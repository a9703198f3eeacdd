// SPDX-License-Identifier: MIT
#include <Qim/String8.h>

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <unordered_set>

using Qim::String8;

// Checks how String8 stores, shares and changes text, and that none of this shows in its contents.
// Texts up to inlineCapacity sit in the object, while longer ones use a buffer that copies share
// until one of them changes. The cases therefore cluster around that limit and around appends
// whose source is the string itself. The remaining tests cover printing, hashing, iteration,
// format and Name.
TEST(String8, BuildsFromTextAndSlices) {
    EXPECT_STREQ(String8().charPtr(), "");
    EXPECT_TRUE(String8().empty());
    EXPECT_STREQ(String8("alaska").charPtr(), "alaska");
    EXPECT_EQ(String8("alaska").length(), 6u);
    String8 s;
    s.init("xxalaskayy", 2, 6);
    EXPECT_EQ(s, "alaska");
    EXPECT_EQ(String8(std::string_view("a\0b", 3)).length(), 3u);  // embedded NUL kept
}

TEST(String8, PrintsEveryByteAsAStringIsPrinted) {
    std::ostringstream out;
    // The width applies only to the next output and is then reset, so it is set for each padded
    // string. The embedded NUL counts as one character: a, NUL and b fill three places of four,
    // and one dot is added.
    out << String8("'copperSpeed1000m'") << '|' << String8("ZovIvidov::QsgmiiSpecificStatus") << '|'
        << std::setw(4) << String8("ab") << '|' << std::left << std::setfill('.') << std::setw(4)
        << String8(std::string_view("a\0b", 3)) << '|';
    // The length is given because the expected text holds a NUL, where a plain C string would end.
    EXPECT_EQ(out.str(), std::string("'copperSpeed1000m'|ZovIvidov::QsgmiiSpecificStatus|  ab|a\0b.|", 61));
}

TEST(String8, LongCopiesShareUntilOneChanges) {
    String8 a("ZovIvidov::QsgmiiSpecificStatus");  // longer than inlineCapacity
    String8 b = a;
    EXPECT_TRUE(a.sharesStorageWith(b));
    // The append must give b storage of its own first; writing into the shared buffer would change
    // a as well.
    b += "::Speed";
    EXPECT_EQ(a, "ZovIvidov::QsgmiiSpecificStatus");
    EXPECT_EQ(b, "ZovIvidov::QsgmiiSpecificStatus::Speed");
    EXPECT_FALSE(a.sharesStorageWith(b));
}

// Texts up to inlineCapacity live in the string itself: copies are copies,
// and growing across the limit moves the text to a buffer unchanged.
TEST(String8, InlineTextsAreCopiedAndGrowIntoABuffer) {
    const std::size_t limit = String8::inlineCapacity;
    struct Case {
        std::size_t start, added;
        bool sharedAfter;  // a copy of the result shares its buffer
    };
    // The cases sit on both sides of the limit: a text of exactly limit characters is still inline
    // and is not shared, and one more character moves it to a buffer that copies share.
    const Case cases[] = {
        {0, 0, false},         {4, 3, false},         {limit - 1, 1, false}, {limit, 0, false},
        {limit, 1, true},      {limit - 1, 2, true},  {1, 2 * limit, true},  {limit + 1, 0, true},
        {limit + 1, 100, true},
    };
    for (const Case& c : cases) {
        const std::string text(c.start, 'a'), more(c.added, 'b');
        String8 s(text.data(), text.size());
        const String8 before = s;
        s.append(more.data(), more.size());
        const std::string expected = text + more;
        EXPECT_EQ(s.view(), expected) << c.start << " + " << c.added;
        EXPECT_EQ(s.charPtr()[s.length()], '\0');
        EXPECT_EQ(before.view(), text) << "a copy does not see a later change";
        const String8 copy = s;
        EXPECT_EQ(copy.sharesStorageWith(s), c.sharedAfter) << c.start << " + " << c.added;
        String8 moved = static_cast<String8&&>(s);
        EXPECT_EQ(moved.view(), expected);
        EXPECT_TRUE(s.empty());  // NOLINT(bugprone-use-after-move): a moved-from string is empty
        s = moved;
        const String8& same = s;
        s = same;  // assigning a string to itself keeps the text
        EXPECT_EQ(s.view(), expected);
    }
}

TEST(String8, AppendsFromItsOwnTextAcrossTheInlineLimit) {
    // The sizes cover different moves: 3 is a short text, the next two start inline and grow to or
    // past the limit, and 40 is already in a buffer. The result has 2n - 1 characters, for example
    // 5 for 3.
    for (std::size_t n : {std::size_t{3}, String8::inlineCapacity / 2 + 1, String8::inlineCapacity, std::size_t{40}}) {
        const std::string text(n, 'x');
        String8 s(text.data(), text.size());
        // The source points into the string being grown, so the old text must stay readable until
        // it has been copied.
        s.append(s.charPtr() + 1, n - 1);
        EXPECT_EQ(s.view(), text + text.substr(1)) << n;
    }
}

TEST(String8, AppendWithWritesInPlace) {
    String8 s("n=");
    // The number is the most the callback may write; the pointer it returns, one past its last
    // character, sets the new length. Below, 10 are allowed and one is written, so the length
    // becomes 2 + 1 = 3.
    s.appendWith(30, [](char* at) {
        for (int i = 0; i < 30; ++i) *at++ = static_cast<char>('0' + i % 10);
        return at;
    });
    EXPECT_EQ(s, "n=012345678901234567890123456789");
    String8 t("ab");
    t.appendWith(10, [](char* at) { *at++ = 'c'; return at; });
    EXPECT_EQ(t, "abc");
    EXPECT_EQ(t.length(), 3u);
}

TEST(String8, AppendsAndConcatenates) {
    String8 s("Value(");
    s += String8("'x'");
    s += ')';
    EXPECT_EQ(s, "Value('x')");
    EXPECT_EQ(String8("ab") + String8("cd"), "abcd");
    String8 self("ab");
    self.append(self.charPtr(), self.length());  // appending from its own buffer
    EXPECT_EQ(self, "abab");
    String8 big;
    for (int i = 0; i < 1000; ++i) big += 'x';
    EXPECT_EQ(big.length(), 1000u);
}

TEST(String8, EqualityAndHashFollowContent) {
    EXPECT_EQ(String8("abc"), String8("abc"));
    EXPECT_FALSE(String8("abc") == String8("abd"));
    EXPECT_FALSE(String8("abc") == String8("ab"));
    // The two strings are built differently but hold the same text, so their hashes must agree.
    EXPECT_EQ(String8("abc").hash(), (String8("ab") + String8("c")).hash());
    std::unordered_set<std::size_t> hashes{String8("a").hash(), String8("b").hash(), String8("c").hash()};
    EXPECT_EQ(hashes.size(), 3u);
}

TEST(String8, IteratorCountsPositions) {
    String8 s("abc");
    auto it = s.begin();
    EXPECT_EQ(*it, 'a');
    ++it;
    EXPECT_EQ(it.position(), 1u);
    EXPECT_EQ(*it, 'b');
    // Two steps from position 1 reach 3, the end, which may be compared but not read.
    it += 2;
    EXPECT_TRUE(it == s.end());
    EXPECT_EQ(s.end() - s.begin(), 3);
}

TEST(Format, PrintsLikePrintf) {
    EXPECT_EQ(Qim::format("LedBlinkRate(%d)", -1), "LedBlinkRate(-1)");
    EXPECT_EQ(Qim::format("junk at column %lld deserializing %s", 65LL, "x"), "junk at column 65 deserializing x");
    std::string longText(1000, 'y');
    // A result of 1001 characters shows that long output is not cut to a small fixed size.
    EXPECT_EQ(Qim::format("%s!", longText.c_str()).length(), 1001u);
}

TEST(Name, ComparesByText) {
    EXPECT_EQ(Qim::Name(String8("speed")), Qim::Name("speed"));
    EXPECT_FALSE(Qim::Name("speed") == Qim::Name("Speed"));
}
