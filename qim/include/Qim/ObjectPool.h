// SPDX-License-Identifier: MIT
// The storage of framework objects and small string buffers: small blocks
// are kept on per-thread free lists of 16-byte size classes, so making and
// releasing wrappers does not go to the general allocator each time.  The
// common case, a block taken from or given back to the thread's list, is
// inline, so that the factories of every wrapper (GenericIf's operator new
// and delete) take it without a call; the rest is libqim's.
//
// Under a sanitizer libqim gives every block straight to operator new and
// delete, so that use after free and leaks stay visible: its lists stay
// empty and take nothing, and the inline paths always end in libqim's.  A
// translation unit built with a sanitizer leaves the lists to libqim
// alike, so that each block is made and given back by the same rules.
#pragma once

#include <Qim/Export.h>

#include <atomic>
#include <cstddef>
#include <typeinfo>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QIM_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QIM_POOL_OFF 1
#endif
#endif

namespace Qim {
class GenericIf;
}

namespace Qim::ObjectPool {

inline constexpr std::size_t granule = 16;
inline constexpr std::size_t classes = 16;   // blocks up to 256 bytes
inline constexpr unsigned mostCached = 256;  // per class and thread
inline constexpr std::size_t keptClasses = 4;  // wrappers kept whole: up to 64 bytes

// Plain data, so that reaching it costs one thread-pointer offset (libqim
// is loaded with the program or before its users; its few hundred bytes fit
// the static TLS).  `room` is how many more blocks a list takes: none until
// the thread's clean-up is registered (and its live-object count listed),
// and none again once the thread is ending, so the inline paths need no
// other test.  Beside each list of the smallest classes, one released
// wrapper may be kept whole, with the type information of its class, for
// the next make of that class (GenericIf).  Its layout is part of libqim's
// interface: programs carry the inline paths.
struct Cache {
    void* heads[classes];
    unsigned room[classes];
    GenericIf* kept[keptClasses];
    const std::type_info* keptClass[keptClasses];  // null when none is kept
    bool reaperSet;  // the thread's clean-up is registered
    bool gone;       // the thread is ending: blocks go back to operator delete
};
QIM_API extern constinit thread_local Cache cache __attribute__((tls_model("initial-exec")));

// Records that the thread keeps a wrapper of class `cls` in class c (none
// for null).  A kept wrapper stays counted among the live objects, and
// liveObjects() takes every thread's kept ones off, reading this from its
// own thread: hence the atomic store (a plain one in machine code).
inline void keptClassIs(std::size_t c, const std::type_info* cls) noexcept {
    std::atomic_ref<const std::type_info*>(cache.keptClass[c]).store(cls, std::memory_order_relaxed);
}

// A list was empty, or the block is too large for the lists.
QIM_API void* allocateElsewhere(std::size_t size);
// A list is full, the thread's clean-up is not registered yet, or the block
// is too large for the lists.
QIM_API void deallocateElsewhere(void* block, std::size_t size) noexcept;

// The size class of a block; `classes` or more for none (0 included).
constexpr std::size_t classOf(std::size_t size) noexcept { return (size - 1) / granule; }

#ifdef QIM_POOL_OFF

inline void* allocate(std::size_t size) { return allocateElsewhere(size); }
inline void deallocate(void* block, std::size_t size) noexcept { deallocateElsewhere(block, size); }

#else

inline void* allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c < classes) {
        if (void* block = cache.heads[c]) {
            cache.heads[c] = *static_cast<void**>(block);
            ++cache.room[c];
            return block;
        }
    }
    return allocateElsewhere(size);
}

inline void deallocate(void* block, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (block != nullptr && c < classes && cache.room[c] != 0) {
        *static_cast<void**>(block) = cache.heads[c];
        cache.heads[c] = block;
        --cache.room[c];
        return;
    }
    deallocateElsewhere(block, size);
}

#endif

}  // namespace Qim::ObjectPool
