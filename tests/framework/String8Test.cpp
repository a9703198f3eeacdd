#include <Qim/String8.h>

#include <gtest/gtest.h>

#include <unordered_set>

using Qim::String8;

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

TEST(String8, CopiesShareUntilOneChanges) {
    String8 a("page");
    String8 b = a;
    EXPECT_TRUE(a.sharesStorageWith(b));
    b += "Reg";
    EXPECT_EQ(a, "page");
    EXPECT_EQ(b, "pageReg");
    EXPECT_FALSE(a.sharesStorageWith(b));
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
    it += 2;
    EXPECT_TRUE(it == s.end());
    EXPECT_EQ(s.end() - s.begin(), 3);
}

TEST(Format, PrintsLikePrintf) {
    EXPECT_EQ(Qim::format("LedBlinkRate(%d)", -1), "LedBlinkRate(-1)");
    EXPECT_EQ(Qim::format("junk at column %lld deserializing %s", 65LL, "x"), "junk at column 65 deserializing x");
    std::string longText(1000, 'y');
    EXPECT_EQ(Qim::format("%s!", longText.c_str()).length(), 1001u);
}

TEST(Name, ComparesByText) {
    EXPECT_EQ(Qim::Name(String8("speed")), Qim::Name("speed"));
    EXPECT_FALSE(Qim::Name("speed") == Qim::Name("Speed"));
}
