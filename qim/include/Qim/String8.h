// Qim::String8: an 8-bit string with shared, reference-counted storage.
//
// Copies share one buffer; appending to a string whose buffer is shared
// first takes a private copy, so a copy never sees a later change of
// another.  The text is always NUL-terminated, so charPtr() is free.
#pragma once

#include <Qim/Export.h>

#include <atomic>
#include <cstddef>
#include <string_view>

namespace Qim {

class QIM_API String8 {
public:
    // A position in a string: the read cursor of the text readers.  It
    // counts characters from the start (position()), and it stays valid as
    // long as the string it came from is alive and unchanged.
    class IteratorConst {
    public:
        constexpr IteratorConst() noexcept = default;
        constexpr IteratorConst(const char* base, std::size_t pos) noexcept
            : base_(base), pos_(pos) {}

        constexpr char operator*() const noexcept { return base_[pos_]; }
        constexpr IteratorConst& operator++() noexcept { ++pos_; return *this; }
        constexpr IteratorConst operator++(int) noexcept { IteratorConst o = *this; ++pos_; return o; }
        constexpr IteratorConst& operator+=(std::size_t n) noexcept { pos_ += n; return *this; }
        constexpr std::size_t position() const noexcept { return pos_; }
        constexpr const char* ptr() const noexcept { return base_ + pos_; }
        constexpr std::ptrdiff_t operator-(const IteratorConst& o) const noexcept {
            return static_cast<std::ptrdiff_t>(pos_) - static_cast<std::ptrdiff_t>(o.pos_);
        }
        friend constexpr bool operator==(const IteratorConst& a, const IteratorConst& b) noexcept {
            return a.pos_ == b.pos_;
        }

    private:
        const char* base_ = "";
        std::size_t pos_ = 0;
    };

    String8() noexcept = default;
    String8(const char* text);  // NOLINT(google-explicit-constructor): framework strings convert from literals
    String8(const char* text, std::size_t length);
    explicit String8(std::string_view text);
    String8(const String8& other) noexcept;
    String8(String8&& other) noexcept;
    String8& operator=(const String8& other) noexcept;
    String8& operator=(String8&& other) noexcept;
    ~String8();

    // Replaces the contents with `length` characters of `text` from `offset`.
    void init(const char* text, std::size_t offset, std::size_t length);

    String8& operator+=(const String8& other);
    String8& operator+=(const char* text);
    String8& operator+=(char c);
    String8& append(const char* text, std::size_t length);
    friend QIM_API String8 operator+(const String8& a, const String8& b);

    const char* charPtr() const noexcept { return rep_ == nullptr ? "" : rep_->text; }
    std::size_t length() const noexcept { return rep_ == nullptr ? 0 : rep_->length; }
    bool empty() const noexcept { return length() == 0; }
    std::string_view view() const noexcept { return {charPtr(), length()}; }
    char operator[](std::size_t i) const noexcept { return charPtr()[i]; }
    std::size_t hash() const noexcept;

    IteratorConst begin() const noexcept { return {charPtr(), 0}; }
    IteratorConst end() const noexcept { return {charPtr(), length()}; }

    // Reserves room for `capacity` characters in a private buffer.
    void reserve(std::size_t capacity);

    // True when both strings share one buffer (for tests of the sharing).
    bool sharesStorageWith(const String8& other) const noexcept {
        return rep_ != nullptr && rep_ == other.rep_;
    }

    friend bool operator==(const String8& a, const String8& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const String8& a, const char* b) noexcept { return a.view() == std::string_view(b); }

private:
    // The shared buffer: its count, the text's length and room, then the
    // NUL-terminated text itself.
    struct Rep {
        std::atomic<unsigned> refs;
        std::size_t length;
        std::size_t capacity;
        char text[1];  // capacity + 1 bytes in fact

        // Internal to the library: called directly, not through its exports.
        QIM_HIDDEN static Rep* make(std::size_t capacity);
        QIM_HIDDEN static void destroy(Rep* r) noexcept;
    };
    void release() noexcept;
    void makeRoom(std::size_t extra);

    Rep* rep_ = nullptr;  // null: the empty string, no allocation
};

// The name of a type, attribute or namespace: a string used as a key.
class QIM_API Name {
public:
    Name() = default;
    explicit Name(String8 text) : text_(static_cast<String8&&>(text)) {}
    explicit Name(const char* text) : text_(text) {}
    const String8& string() const noexcept { return text_; }
    const char* charPtr() const noexcept { return text_.charPtr(); }
    friend bool operator==(const Name& a, const Name& b) noexcept { return a.text_ == b.text_; }

private:
    String8 text_;
};

// printf-like formatting into a framework string.
QIM_API String8 format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Qim
