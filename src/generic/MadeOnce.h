// SPDX-License-Identifier: MIT
// What the library makes at its first use and keeps while it is loaded,
// reached without a guard.  A function-local static that is made by code
// takes the C++ runtime's guard, and one with a destructor also registers
// that destructor: three to four more symbols that every load binds.  A
// slot that is a constant-initialised atomic pointer needs neither.
#pragma once

#include <atomic>

namespace ZovIvidov {

// The making, out of line so that each use is a load and a test.  Threads
// that meet an empty slot each make one; the first to publish it wins, and
// the others delete theirs, so every caller sees the same object.
template <class T, class Make>
[[gnu::cold, gnu::noinline]] const T& madeFirst(std::atomic<const T*>& slot, Make make) {
    const T* mine = make();
    const T* kept = nullptr;
    if (slot.compare_exchange_strong(kept, mine, std::memory_order_acq_rel)) return *mine;
    delete mine;
    return *kept;
}

// The object in `slot`, made by `make` (a new T) if there is none yet.
template <class T, class Make>
const T& madeOnce(std::atomic<const T*>& slot, Make make) {
    if (const T* kept = slot.load(std::memory_order_acquire)) [[likely]]
        return *kept;
    return madeFirst(slot, make);
}

}  // namespace ZovIvidov
