// SPDX-License-Identifier: MIT
// Wrappers of shared values made, cloned, read and released from 8 threads
// at once with thread-safe pointers on: every count stays exact and every
// wrapper is destroyed once.  Run under ThreadSanitizer by the tsan preset.
#include "Generic.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace ZovIvidov;
using namespace ZovTest;

TEST(Threads, WrappersOfSharedValues) {
    Qim::VFPtrInterface::enableThreadSafePointers = true;
    const long before = Qim::PtrInterface::liveObjects();
    {
        const CopperStatus1 status(0x8c00);
        const AlaskaAddresses map;
        const Ptr<GenericIf> shared = wrap(status, true);
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < 2000; ++i) {
                    const Ptr<GenericIf> own = wrap(status);
                    const Ptr<GenericIf> copy = shared->clone();
                    const Ptr<GenericIf> speed = read(copy, own->attributeId("speed"));
                    if (speed->strRep() != "'copperSpeed1000m'") ++wrong;
                    const Ptr<GenericIf> entry = read(wrap(map), 21);
                    if (held<Clause22Address>(entry) != Clause22Address(6, 27)) ++wrong;
                    if (write(own, 5, wrap(U1(0))) != nullptr) ++wrong;
                }
            });
        }
        for (auto& t : threads) t.join();
        EXPECT_EQ(wrong.load(), 0);
        EXPECT_EQ(shared->references(), 1u);
    }
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), before);
    Qim::VFPtrInterface::enableThreadSafePointers = false;
}
