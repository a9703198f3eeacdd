// SPDX-License-Identifier: MIT
// The registry read from several threads while the library is loaded,
// unloaded and loaded again, and while another thread registers types of
// its own (enough for the registry to grow more than once): every name
// found is the name asked for, every listed name is found, and the list
// only ever grows at its end.  This program links only libqim, so the first
// load registers the library's types while the readers run.  Run under
// ThreadSanitizer by the tsan preset; it asserts no timing.
#include <Qim/QimType.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using Qim::Name;
using Qim::QimType;

namespace {

constexpr const char* lookedUp = "ZovIvidov::CopperControl";

// What a reader found wrong in one round of lookups; `listed` is what the
// round before listed.
long wrongInRound(std::vector<Name>& listed) {
    long wrong = 0;
    if (QimType* t = QimType::typeNode(lookedUp); t != nullptr && t->fullName().string() != lookedUp) ++wrong;
    std::vector<Name> names = QimType::typeNodeNames();
    if (names.size() < listed.size() || !std::equal(listed.begin(), listed.end(), names.begin())) ++wrong;
    for (const Name& n : names) {
        const QimType* t = QimType::typeNode(n);
        if (t == nullptr || !(t->fullName() == n)) ++wrong;
    }
    listed = std::move(names);
    return wrong;
}

}  // namespace

TEST(Threads, RegistryReadWhileTheLibraryLoads) {
    ASSERT_EQ(QimType::typeNode(lookedUp), nullptr) << "the library was loaded before the test";
    constexpr int readerCount = 6, ownCount = 300;
    std::atomic<bool> done{false};
    std::atomic<int> started{0};
    std::atomic<long> wrong{0};
    std::vector<std::thread> threads;
    for (int r = 0; r < readerCount; ++r) {
        threads.emplace_back([&] {
            std::vector<Name> listed;
            wrong += wrongInRound(listed);
            ++started;
            while (!done) wrong += wrongInRound(listed);
        });
    }
    std::vector<QimType*> own;
    for (int i = 0; i < ownCount; ++i) {
        own.push_back(new QimType(Name("Own"), nullptr, nullptr, {}));
        own.back()->referencesLeak();
    }
    threads.emplace_back([&] {
        for (int i = 0; i < ownCount; ++i) QimType::typeNodeIs(own[i], Name(("RegistryLoad::Own" + std::to_string(i)).c_str()));
    });
    while (started < readerCount) std::this_thread::yield();

    const std::size_t before = QimType::typeNodeNames().size();
    for (int round = 0; round < 20; ++round) {
        void* library = dlopen(ZOV_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        EXPECT_NE(QimType::typeNode(lookedUp), nullptr);
        dlclose(library);
    }
    done = true;
    for (std::thread& t : threads) t.join();

    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GE(QimType::typeNodeNames().size(), before + 25);
    for (int i = 0; i < ownCount; ++i)
        EXPECT_EQ(QimType::typeNode("RegistryLoad::Own" + std::to_string(i)), own[i]);
}
