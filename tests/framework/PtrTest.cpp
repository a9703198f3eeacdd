// SPDX-License-Identifier: MIT
#include <Qim/Builtin.h>
#include <Qim/GenericIf.h>
#include <Qim/Ptr.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Exercises the reference counting behind Qim::Ptr: the last pointer destroys its object, a move
// leaves the count alone, a leaked object outlives its pointers, and counts changed from many
// threads come out exact. Counted reports its own destruction by incrementing an int that belongs
// to the test, so that int must outlive the object. Object totals come from a process-wide live
// count, which the tests compare with a value taken at their start. The threaded tests set a
// global switch before any thread starts and clear it at the end.
struct Counted : Qim::PtrInterface {
    explicit Counted(int* destroyed) : destroyed_(destroyed) {}
    ~Counted() override { ++*destroyed_; }
    int* destroyed_;
};

// Declare it ahead of the pointers it covers: locals are destroyed in reverse order, so they are
// released while the switch is still on.
struct ThreadSafePointers {
    ThreadSafePointers() { Qim::VFPtrInterface::enableThreadSafePointers = true; }
    ~ThreadSafePointers() { Qim::VFPtrInterface::enableThreadSafePointers = false; }
};

}  // namespace

TEST(Ptr, LastReleaseDestroysExactlyOnce) {
    int destroyed = 0;
    const long live = Qim::PtrInterface::liveObjects();
    {
        Qim::Ptr<Counted> a(new Counted(&destroyed));
        EXPECT_EQ(a->references(), 1u);
        EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + 1);
        Qim::Ptr<Counted> b = a;
        // Converting to a pointer to the const base shares the same count, which makes three
        // holders: a, b and c.
        Qim::Ptr<const Qim::PtrInterface> c = b;
        EXPECT_EQ(a->references(), 3u);
        b = nullptr;
        c = nullptr;
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live);
}

TEST(Ptr, MovesWithoutCounting) {
    int destroyed = 0;
    Qim::Ptr<Counted> a(new Counted(&destroyed));
    Qim::Ptr<Counted> b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b->references(), 1u);
    b = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(Ptr, LeakedObjectIsNeverDestroyed) {
    int destroyed = 0;
    auto* leaked = new Counted(&destroyed);
    // Without this the first block would take the count to 1 and back to 0 and destroy the object,
    // and the second block would then use freed memory.
    leaked->referencesLeak();
    { Qim::Ptr<Counted> p(leaked); }
    { Qim::Ptr<Counted> p(leaked); }
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(leaked->leaked());
    delete leaked;  // the test's own clean-up
}

TEST(Ptr, ThreadSafeCountsStayExact) {
    ThreadSafePointers on;
    int destroyed = 0;
    Qim::Ptr<Counted> shared(new Counted(&destroyed));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&shared] {
            // Eight threads make 8 * 20000 * 2 = 320000 copies and drop as many; one lost update
            // would leave the final count different from 1.
            for (int i = 0; i < 20000; ++i) {
                Qim::Ptr<Counted> copy = shared;
                Qim::Ptr<Counted> again = copy;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(shared->references(), 1u);
    shared = nullptr;
    EXPECT_EQ(destroyed, 1);
}

// Threads each make and drop a million wrappers, and keep one that the main
// thread drops after they have ended: the live count is exact, with the
// thread-safe switch off (every wrapper stays on its thread) and on.
TEST(Threads, LiveCountIsExactInEitherMode) {
    constexpr int threadCount = 8, each = 1'000'000;
    for (const bool threadSafe : {false, true}) {
        Qim::VFPtrInterface::enableThreadSafePointers = threadSafe;
        const long before = Qim::PtrInterface::liveObjects();
        std::vector<Qim::Ptr<Qim::GenericIf>> kept(threadCount);
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&kept, t] {
                for (Qim::U32 i = 0; i < each; ++i) {
                    const Qim::Ptr<Qim::GenericIf> made = Qim::Builtin<Qim::U32>::GenericIf_Is(i, false);
                }
                // Each thread writes only its own slot of a vector sized beforehand, so the slots
                // need no lock.
                kept[static_cast<std::size_t>(t)] = Qim::Builtin<Qim::U32>::GenericIf_Is(0, false);
            });
        }
        for (auto& t : threads) t.join();
        EXPECT_EQ(Qim::PtrInterface::liveObjects(), before + threadCount) << "thread-safe pointers " << threadSafe;
        kept.clear();
        EXPECT_EQ(Qim::PtrInterface::liveObjects(), before) << "thread-safe pointers " << threadSafe;
    }
    Qim::VFPtrInterface::enableThreadSafePointers = false;
}
