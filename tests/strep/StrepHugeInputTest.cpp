// SPDX-License-Identifier: MIT
// An input longer than a printf length can say (above INT_MAX bytes) still
// gets its whole message.  About 6 GB of memory: the sanitizer presets
// leave it out.
#include <ZovIvidov/ZovIvidov.h>

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

TEST(StrepHugeInput, JunkMessageAboveIntMax) {
    const std::size_t size = std::size_t{INT_MAX} + 16;
    Qim::String8 text;
    text.reserve(size);
    text += '1';
    for (std::size_t chunk = 1 << 20; text.length() < size;) {
        const std::size_t n = std::min(chunk, size - text.length());
        static const std::string junk(1 << 20, 'x');
        text.append(junk.data(), n);
    }
    try {
        Qim::strepToValue(text, static_cast<ZovIvidov::CopperControl*>(nullptr));
        FAIL() << "the junk was accepted";
    } catch (const Qim::RangeException& e) {
        const std::string_view prefix = "junk at column 1 deserializing 1xxx";
        EXPECT_EQ(e.message().view().substr(0, prefix.size()), prefix);
        EXPECT_EQ(e.message().length(), prefix.size() - 4 + size);
        EXPECT_EQ(e.message().view().substr(e.message().length() - 3), "xxx");
    }
}
