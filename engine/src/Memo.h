// SPDX-License-Identifier: MIT
// A process-wide table of what is worked out once per key and then kept:
// the engine's caches that grow as keys are met (a type's shape, its
// accepted name), reached from every thread that decodes or refuses.
#pragma once

#include <map>
#include <mutex>

namespace phyreg {

// Filled under `lock_`: a value is made under it, and once made stays put
// and unchanged (map nodes do not move), so a reference to it may be used
// after the lock is let go.  `make` must not reach the same table.
template <class Key, class Value>
class Memo {
public:
    template <class Make>
    const Value& operator()(const Key& key, Make&& make) {
        const std::lock_guard lock(lock_);
        if (auto at = known_.find(key); at != known_.end()) return at->second;
        return known_.emplace(key, make()).first->second;
    }

private:
    std::mutex lock_;
    std::map<Key, Value> known_;
};

}  // namespace phyreg
