// SPDX-License-Identifier: MIT
#include <Qim/String8.h>

#include <Qim/ObjectPool.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>

namespace Qim {

// Buffers come from the framework's object pool: most long strings (type
// names, messages) are still short enough for its size classes.
String8::Rep* String8::Rep::make(std::size_t capacity) {
    Rep* r = static_cast<Rep*>(ObjectPool::allocate(sizeof(Rep) + capacity));
    new (&r->refs) std::atomic<unsigned>(1);
    r->length = 0;
    r->capacity = capacity;
    r->text[0] = '\0';
    return r;
}

void String8::Rep::destroy(Rep* r) noexcept {
    const std::size_t size = sizeof(Rep) + r->capacity;
    r->refs.~atomic();
    ObjectPool::deallocate(r, size);
}

String8::String8(const char* text) : String8(text, text == nullptr ? 0 : std::strlen(text)) {}

void String8::makeShared(const char* text, std::size_t length) {
    Rep* r = Rep::make(length);
    std::memcpy(r->text, text, length);
    r->text[length] = '\0';
    r->length = length;
    s_.rep = r;
    s_.tag = sharedTag;
}

void String8::releaseShared() noexcept {
    // The sole owner needs no atomic decrement: no other string can be
    // taking a reference to a buffer that only this one holds.
    Rep* r = s_.rep;
    if (r->refs.load(std::memory_order_acquire) == 1 || r->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        Rep::destroy(r);
    }
}

void String8::init(const char* text, std::size_t offset, std::size_t length) {
    String8 fresh(text + offset, length);
    *this = static_cast<String8&&>(fresh);
}

// Private storage with room for `extra` more characters, when the inline
// room does not do.  What is there is kept; a new buffer grows at least
// twofold, so appends take amortised constant time.
char* String8::grownRoom(std::size_t extra) {
    const std::size_t len = length();
    const bool privateBuffer = shared() && s_.rep->refs.load(std::memory_order_acquire) == 1;
    if (privateBuffer && s_.rep->capacity - len >= extra) return s_.rep->text + len;
    if (!shared() && inlineCapacity - len >= extra) return s_.text + len;
    std::size_t capacity = len + extra;
    if (privateBuffer) capacity = std::max(capacity, s_.rep->capacity * 2);
    else if (!shared() && len != 0) capacity = std::max(capacity, 2 * inlineCapacity);
    Rep* fresh = Rep::make(capacity);
    std::memcpy(fresh->text, charPtr(), len + 1);
    fresh->length = len;
    release();
    s_.rep = fresh;
    s_.tag = sharedTag;
    return fresh->text + len;
}

void String8::reserve(std::size_t capacity) {
    if (capacity > length()) room(capacity - length());
}

String8& String8::append(const char* text, std::size_t n) {
    if (n == 0) return *this;
    const std::size_t len = length();
    // `text` may point into this string, whose storage room() may replace
    // (and an inline text is overwritten by the buffer's address): such a
    // text is taken from the copy that room() made.
    const char* const base = charPtr();
    const bool own = text >= base && text <= base + len;
    const std::size_t offset = own ? static_cast<std::size_t>(text - base) : 0;
    char* const at = room(n);
    std::memmove(at, own ? at - len + offset : text, n);
    lengthIs(len + n);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const String8& text) { return out << text.view(); }

String8 operator+(const String8& a, const String8& b) {
    String8 r;
    r.reserve(a.length() + b.length());
    r += a;
    r += b;
    return r;
}

std::size_t String8::hash() const noexcept { return std::hash<std::string_view>{}(view()); }

String8 format(const char* pattern, ...) {
    char small[256];
    va_list args;
    va_start(args, pattern);
    const int n = std::vsnprintf(small, sizeof small, pattern, args);
    va_end(args);
    if (n < 0) return String8();
    if (static_cast<std::size_t>(n) < sizeof small) return String8(small, static_cast<std::size_t>(n));
    String8 r;
    r.reserve(static_cast<std::size_t>(n));
    char* big = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) + 1));
    if (big == nullptr) throw std::bad_alloc();
    va_start(args, pattern);
    std::vsnprintf(big, static_cast<std::size_t>(n) + 1, pattern, args);
    va_end(args);
    r.append(big, static_cast<std::size_t>(n));
    std::free(big);
    return r;
}

}  // namespace Qim
