// SPDX-License-Identifier: MIT
#include <Qim/Ptr.h>

#include <Qim/ObjectPool.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <typeinfo>
#include <vector>

namespace Qim {

bool VFPtrInterface::enableThreadSafePointers = false;

constinit thread_local PtrInterface::LiveCount PtrInterface::liveHere_ __attribute__((tls_model("initial-exec"))) = {};

namespace {

// A listed thread's count, and the classes of the wrappers it keeps for
// reuse (live objects that liveObjects() does not count).
struct Listed {
    const std::atomic<long>* count;
    const std::type_info** keptClass;
};

// The counts liveObjects() sums: the listed threads', and what the threads
// that ended left.
struct LiveThreads {
    std::mutex mutex;
    std::vector<Listed> counts;
    std::atomic<long> ended{0};
};

// Never torn down: objects are destroyed, and threads end, after static
// destruction too.
LiveThreads& liveThreads() {
    static LiveThreads* const threads = new LiveThreads;
    return *threads;
}

// Set once the thread has handed its count over: from then on it counts
// into the ended threads'.
constinit thread_local bool threadEnded = false;

// Destroyed as its thread ends: hands the thread's count over and unlists it.
struct Unlist {
    std::atomic<long>* count;
    bool* listed;
    ~Unlist();
};

}  // namespace

// The thread's first object (its count is listed now), or one made or
// destroyed after the thread ended (by a later thread-local destructor).
void PtrInterface::liveElsewhere(long delta) noexcept {
    LiveThreads& threads = liveThreads();
    if (threadEnded) {
        threads.ended.fetch_add(delta, std::memory_order_relaxed);
        return;
    }
    thread_local Unlist unlist{&liveHere_.count, &liveHere_.listed};
    {
        const std::lock_guard lock(threads.mutex);
        threads.counts.push_back({&liveHere_.count, ObjectPool::cache.keptClass});
    }
    liveHere_.listed = true;
    liveBy(delta);
}

void ObjectPool::liveCountListed() noexcept {
    if (!PtrInterface::liveHere_.listed) PtrInterface::liveElsewhere(0);
}

namespace {
Unlist::~Unlist() {
    LiveThreads& threads = liveThreads();
    const std::lock_guard lock(threads.mutex);
    // Between two readings of liveObjects() the count is either listed or
    // among the ended threads', never both.
    threads.ended.fetch_add(count->load(std::memory_order_relaxed), std::memory_order_relaxed);
    threads.counts.erase(std::find_if(threads.counts.begin(), threads.counts.end(),
                                      [&](const Listed& l) { return l.count == count; }));
    *listed = false;
    threadEnded = true;
}
}  // namespace

long PtrInterface::liveObjects() noexcept {
    LiveThreads& threads = liveThreads();
    const std::lock_guard lock(threads.mutex);
    long live = threads.ended.load(std::memory_order_relaxed);
    for (const Listed& l : threads.counts) {
        live += l.count->load(std::memory_order_relaxed);
        for (std::size_t c = 0; c < ObjectPool::keptClasses; ++c)
            if (std::atomic_ref<const std::type_info*>(l.keptClass[c]).load(std::memory_order_relaxed) != nullptr) --live;
    }
    return live;
}

void* VFPtrInterface::operator new(std::size_t size) { return ObjectPool::allocate(size); }
void VFPtrInterface::operator delete(void* object, std::size_t size) noexcept { ObjectPool::deallocate(object, size); }
VFPtrInterface::~VFPtrInterface() = default;

void PtrInterface::referencesLeak() const noexcept { leaked_.store(true, std::memory_order_relaxed); }

void PtrInterface::onZeroReferences() const noexcept { delete this; }

void PtrInterface::qimMarkedForDeletionIs(bool marked) noexcept {
    markedForDeletion_.store(marked, std::memory_order_relaxed);
}

void PtrInterface::NotifieeConst::notificationActiveChange(bool active) {
    notificationActive_ = active;
    if (!active) {
        wasRegisteredWhenOff_ = isRegisteredNotifiee_;
        isRegisteredNotifieeIs(false);
    } else if (wasRegisteredWhenOff_) {
        isRegisteredNotifieeIs(true);
    }
}

void PtrInterface::NotifieeConst::isRegisteredNotifieeIs(bool registered) { isRegisteredNotifiee_ = registered; }

PtrInterface::Notifiee::~Notifiee() = default;


}  // namespace Qim
