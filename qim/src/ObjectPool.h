// The storage of framework objects and small string buffers: small blocks
// are kept on per-thread free lists of 16-byte size classes, so making and
// releasing wrappers does not go to the general allocator each time.  Under a sanitizer every
// block goes straight to operator new and delete, so that use after free
// and leaks stay visible.
#pragma once

#include <cstddef>

namespace Qim::ObjectPool {

void* allocate(std::size_t size);
void deallocate(void* block, std::size_t size) noexcept;

}  // namespace Qim::ObjectPool
