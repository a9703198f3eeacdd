#include <Qim/String8.h>

#include "ObjectPool.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace Qim {

namespace {

// Every buffer has room for at least this many characters.
constexpr std::size_t smallCapacity = 15;

}  // namespace

// Buffers come from the framework's object pool: most strings (numbers,
// names, short texts) are small and die young.
String8::Rep* String8::Rep::make(std::size_t capacity) {
    capacity = std::max(capacity, smallCapacity);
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

String8::String8(const char* text, std::size_t length) {
    if (length == 0) return;
    rep_ = Rep::make(length);
    // Short texts (numbers, names) are copied in place rather than by a call.
    if (length <= smallCapacity) {
        for (std::size_t i = 0; i < length; ++i) rep_->text[i] = text[i];
    } else {
        std::memcpy(rep_->text, text, length);
    }
    rep_->text[length] = '\0';
    rep_->length = length;
}

String8::String8(std::string_view text) : String8(text.data(), text.size()) {}

String8::String8(const String8& other) noexcept : rep_(other.rep_) {
    if (rep_ != nullptr) rep_->refs.fetch_add(1, std::memory_order_relaxed);
}

String8::String8(String8&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }

String8& String8::operator=(const String8& other) noexcept {
    if (other.rep_ != nullptr) other.rep_->refs.fetch_add(1, std::memory_order_relaxed);
    release();
    rep_ = other.rep_;
    return *this;
}

String8& String8::operator=(String8&& other) noexcept {
    if (this != &other) {
        release();
        rep_ = other.rep_;
        other.rep_ = nullptr;
    }
    return *this;
}

String8::~String8() { release(); }

void String8::release() noexcept {
    // The sole owner needs no atomic decrement: no other string can be
    // taking a reference to a buffer that only this one holds.
    if (rep_ != nullptr && (rep_->refs.load(std::memory_order_acquire) == 1 ||
                            rep_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)) {
        Rep::destroy(rep_);
    }
    rep_ = nullptr;
}

void String8::init(const char* text, std::size_t offset, std::size_t length) {
    String8 fresh(text + offset, length);
    *this = static_cast<String8&&>(fresh);
}

// Makes the buffer private and able to take `extra` more characters.
void String8::makeRoom(std::size_t extra) {
    const std::size_t len = length();
    const bool shared = rep_ != nullptr && rep_->refs.load(std::memory_order_acquire) != 1;
    if (rep_ != nullptr && !shared && rep_->capacity - len >= extra) return;
    std::size_t capacity = len + extra;
    if (rep_ != nullptr && !shared) capacity = std::max(capacity, rep_->capacity * 2);
    Rep* fresh = Rep::make(capacity);
    if (len != 0) std::memcpy(fresh->text, rep_->text, len + 1);
    fresh->length = len;
    release();
    rep_ = fresh;
}

void String8::reserve(std::size_t capacity) {
    if (capacity > length()) makeRoom(capacity - length());
}

String8& String8::append(const char* text, std::size_t n) {
    if (n == 0) return *this;
    // `text` may point into our own buffer, which makeRoom may replace.
    const bool own = rep_ != nullptr && text >= rep_->text && text <= rep_->text + rep_->length;
    String8 keep;
    if (own) keep = *this;
    makeRoom(n);
    std::memmove(rep_->text + rep_->length, text, n);
    rep_->length += n;
    rep_->text[rep_->length] = '\0';
    return *this;
}

String8& String8::operator+=(const String8& other) { return append(other.charPtr(), other.length()); }
String8& String8::operator+=(const char* text) { return append(text, std::strlen(text)); }
String8& String8::operator+=(char c) { return append(&c, 1); }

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
