// SPDX-License-Identifier: MIT
// The storage of framework objects and small string buffers: small blocks
// are kept on per-thread free lists of 16-byte size classes, so making and
// releasing wrappers does not go to the general allocator each time.  The
// common case, a block taken from or given back to the thread's list, is
// inline; the rest is ObjectPool.cpp's.  Under a sanitizer every block goes
// straight to operator new and delete, so that use after free and leaks
// stay visible.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QIM_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QIM_POOL_OFF 1
#endif
#endif

namespace Qim::ObjectPool {

#ifdef QIM_POOL_OFF

inline void* allocate(std::size_t size) { return ::operator new(size); }
inline void deallocate(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

inline constexpr std::size_t granule = 16;
inline constexpr std::size_t classes = 16;   // blocks up to 256 bytes
inline constexpr unsigned mostCached = 256;  // per class and thread

// Plain data, so that reaching it costs one thread-pointer offset (libqim
// is loaded with the program; its few hundred bytes fit the static TLS).
// `room` is how many more blocks a list takes: none until the thread's
// clean-up is registered, and none again once the thread is ending, so the
// inline paths need no other test.
struct Cache {
    void* heads[classes];
    unsigned room[classes];
    bool reaperSet;  // the thread's clean-up is registered
    bool gone;       // the thread is ending: blocks go back to operator delete
};
extern constinit thread_local Cache cache __attribute__((tls_model("initial-exec"), visibility("hidden")));

void* allocateElsewhere(std::size_t size);
void deallocateElsewhere(void* block, std::size_t size) noexcept;

// The size class of a block; `classes` or more for none (0 included).
constexpr std::size_t classOf(std::size_t size) noexcept { return (size - 1) / granule; }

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
