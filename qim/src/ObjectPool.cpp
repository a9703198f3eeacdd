// SPDX-License-Identifier: MIT
#include <Qim/GenericIf.h>
#include <Qim/ObjectPool.h>

#include <new>

namespace Qim::ObjectPool {

constinit thread_local Cache cache __attribute__((tls_model("initial-exec"))) = {};

#ifdef QIM_POOL_OFF

void* allocateElsewhere(std::size_t size) { return ::operator new(size); }
void deallocateElsewhere(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

// At a thread's end, destroys the wrappers it kept for reuse.
void releaseKept() noexcept {
    for (std::size_t c = 0; c < keptClasses; ++c) {
        if (cache.keptClass[c] == nullptr) continue;
        keptClassIs(c, nullptr);
        delete cache.kept[c];
    }
}

// Gives the thread's cached blocks back when the thread ends, and its kept
// wrappers.
struct Reaper {
    ~Reaper() {
        cache.gone = true;
        for (unsigned& room : cache.room) room = 0;
        releaseKept();
        for (std::size_t c = 0; c < classes; ++c) {
            while (void* block = cache.heads[c]) {
                cache.heads[c] = *static_cast<void**>(block);
                ::operator delete(block);
            }
        }
    }
};

// The lists take blocks from now on, and wrappers: the thread's count is
// listed first, so that liveObjects() sees the wrappers it keeps.
void setReaper() {
    thread_local Reaper reaper;
    liveCountListed();
    cache.reaperSet = true;
    for (unsigned& room : cache.room) room = mostCached;
}

}  // namespace

void* allocateElsewhere(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= classes || cache.gone) return ::operator new(size);
    return ::operator new((c + 1) * granule);  // any size of the class may reuse it
}

void deallocateElsewhere(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    const std::size_t c = classOf(size);
    if (c < classes && !cache.gone && !cache.reaperSet) {
        setReaper();
        deallocate(block, size);
        return;
    }
    ::operator delete(block);
}

#endif

}  // namespace Qim::ObjectPool
