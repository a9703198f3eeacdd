// SPDX-License-Identifier: MIT
#include "ObjectPool.h"

#ifndef QIM_POOL_OFF

namespace Qim::ObjectPool {

constinit thread_local Cache cache __attribute__((tls_model("initial-exec"), visibility("hidden"))) = {};

namespace {

// Gives the thread's cached blocks back when the thread ends.
struct Reaper {
    ~Reaper() {
        cache.gone = true;
        for (std::size_t c = 0; c < classes; ++c) {
            cache.room[c] = 0;
            while (void* block = cache.heads[c]) {
                cache.heads[c] = *static_cast<void**>(block);
                ::operator delete(block);
            }
        }
    }
};

void setReaper() {
    thread_local Reaper reaper;
    cache.reaperSet = true;
    for (unsigned& room : cache.room) room = mostCached;
}

}  // namespace

// A list was empty, or the block is too large for the lists.
void* allocateElsewhere(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= classes || cache.gone) return ::operator new(size);
    return ::operator new((c + 1) * granule);  // any size of the class may reuse it
}

// A list is full, the thread's clean-up is not registered yet, or the block
// is too large for the lists.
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

}  // namespace Qim::ObjectPool

#endif
