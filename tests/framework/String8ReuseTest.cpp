// SPDX-License-Identifier: MIT
// Small string buffers are reused per thread; a buffer made in one thread
// and released in another, or after its thread ended, stays correct.
#include <Qim/Strep.h>
#include <Qim/String8.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using Qim::String8;

TEST(String8Reuse, ReleasedBuffersComeBackEmptyOfTheOldText) {
    for (int round = 0; round < 3; ++round) {
        std::vector<String8> v;
        for (unsigned long long i = 0; i < 200; ++i) v.push_back(Qim::valueToStrep(i * 7919));
        for (unsigned long long i = 0; i < 200; ++i) EXPECT_EQ(v[i], std::to_string(i * 7919).c_str());
        String8 grown("ab");
        grown += "cdefghijklmnopqrstuvwxyz";  // leaves the small buffer for a larger one
        EXPECT_EQ(grown, "abcdefghijklmnopqrstuvwxyz");
    }
}

TEST(String8Reuse, BuffersCrossThreads) {
    std::vector<String8> made;
    std::thread maker([&] {
        for (unsigned long long i = 0; i < 100; ++i) made.push_back(Qim::valueToStrep(i));
    });
    maker.join();  // the maker's thread has ended; its strings live on
    std::thread releaser([&] {
        for (unsigned long long i = 0; i < 100; ++i) EXPECT_EQ(made[i], std::to_string(i).c_str());
        made.clear();
        String8 again = Qim::valueToStrep(true);
        EXPECT_EQ(again, "True");
    });
    releaser.join();
    EXPECT_EQ(Qim::valueToStrep(42ull), "42");
}
