// SPDX-License-Identifier: MIT
#include "DefinitionRecord.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Qim {

namespace {
// Relaxed access is enough: the flag guards no data, as the lines have their own mutex. A
// definition already past the check may still be logged after recording is switched off.
std::atomic<bool> on{false};

struct Lines {
    std::mutex mutex;
    std::vector<String8> lines;
};
Lines& store() {
    static Lines* lines = new Lines;  // outlives every static destructor that might still define
    return *lines;
}
}  // namespace

void DefinitionLog::recordingIs(bool recording) noexcept { on.store(recording, std::memory_order_relaxed); }
bool DefinitionLog::recording() noexcept { return on.load(std::memory_order_relaxed); }

std::vector<String8> DefinitionLog::lines() {
    Lines& s = store();
    std::lock_guard lock(s.mutex);
    // The copy is made while the lock is still held.
    return s.lines;
}

void DefinitionLog::clear() {
    Lines& s = store();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void recordDefinition(const char* pattern, ...) noexcept {
    if (!DefinitionLog::recording()) return;
    va_list args;
    va_start(args, pattern);
    va_list again;
    // The measuring call uses up `args`, so the second pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    try {
        String8 line;
        // For n = 3 the buffer has 4 bytes, one for the NUL. An empty or failed format still
        // appends an empty line.
        if (n > 0) {
            std::vector<char> text(static_cast<std::size_t>(n) + 1);
            std::vsnprintf(text.data(), text.size(), pattern, again);
            line = String8(text.data(), static_cast<std::size_t>(n));
        }
        Lines& s = store();
        std::lock_guard lock(s.mutex);
        s.lines.push_back(static_cast<String8&&>(line));
    } catch (...) {
    }
    // Reached after a caught exception too.
    va_end(again);
}

}  // namespace Qim
