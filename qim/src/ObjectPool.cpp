#include "ObjectPool.h"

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

void* allocate(std::size_t size) { return ::operator new(size); }
void deallocate(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t granule = 16;
constexpr std::size_t classes = 16;      // blocks up to 256 bytes
constexpr unsigned mostCached = 256;     // per class and thread

// Plain data, so that reaching it costs one thread-pointer offset (libqim
// is loaded with the program; its few hundred bytes fit the static TLS).
struct Cache {
    void* heads[classes];
    unsigned counts[classes];
    bool reaperSet;  // the thread's clean-up is registered
    bool gone;       // the thread is ending: blocks go back to operator delete
};
thread_local Cache cache __attribute__((tls_model("initial-exec")));

// Gives the thread's cached blocks back when the thread ends.
struct Reaper {
    ~Reaper() {
        cache.gone = true;
        for (std::size_t c = 0; c < classes; ++c) {
            while (void* block = cache.heads[c]) {
                cache.heads[c] = *static_cast<void**>(block);
                ::operator delete(block);
            }
        }
    }
};

__attribute__((noinline)) void setReaper() {
    thread_local Reaper reaper;
    cache.reaperSet = true;
}

constexpr std::size_t classOf(std::size_t size) noexcept { return (size - 1) / granule; }

}  // namespace

void* allocate(std::size_t size) {
    if (size == 0 || size > granule * classes || cache.gone) return ::operator new(size);
    const std::size_t c = classOf(size);
    if (void* block = cache.heads[c]) {
        cache.heads[c] = *static_cast<void**>(block);
        --cache.counts[c];
        return block;
    }
    return ::operator new((c + 1) * granule);  // any size of the class may reuse it
}

void deallocate(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size == 0 || size > granule * classes || cache.gone) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = classOf(size);
    if (cache.counts[c] >= mostCached) {
        ::operator delete(block);
        return;
    }
    if (!cache.reaperSet) setReaper();
    *static_cast<void**>(block) = cache.heads[c];
    cache.heads[c] = block;
    ++cache.counts[c];
}

#endif

}  // namespace Qim::ObjectPool
