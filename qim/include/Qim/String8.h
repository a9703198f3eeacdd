// SPDX-License-Identifier: MIT
// Qim::String8: an 8-bit string; short texts are held in the string itself,
// longer ones in shared, reference-counted storage.
//
// A text of up to inlineCapacity characters (numbers, names, short
// messages) lives inside the String8 object: a copy is a copy, and nothing
// is allocated.  A longer text lives in a buffer shared by copies;
// appending to a string whose buffer is shared first takes a private copy,
// so a copy never sees a later change of another.  The text is always
// NUL-terminated, so charPtr() is free.  A pointer into a string (charPtr,
// an iterator) stays valid while that string object is alive and unchanged:
// moving the string moves an inline text with it.
#pragma once

#include <Qim/Export.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <string_view>

namespace Qim {

class QIM_API String8 {
public:
    // The longest text held inline, without a buffer.
    static constexpr std::size_t inlineCapacity = 22;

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
    // Out of line: names are made from literals all over, and once each.
    String8(const char* text);  // NOLINT(google-explicit-constructor): framework strings convert from literals
    String8(const char* text, std::size_t length) {
        if (length <= inlineCapacity) setInline(text, length);
        else makeShared(text, length);
    }
    explicit String8(std::string_view text) : String8(text.data(), text.size()) {}
    String8(const String8& other) noexcept : s_(other.s_) { if (shared()) s_.rep->refs.fetch_add(1, std::memory_order_relaxed); }
    String8(String8&& other) noexcept : s_(other.s_) { other.s_ = Storage(); }
    String8& operator=(const String8& other) noexcept {
        const Storage copy = other.s_;  // `other` may be this string
        if (other.shared()) copy.rep->refs.fetch_add(1, std::memory_order_relaxed);
        release();
        s_ = copy;
        return *this;
    }
    String8& operator=(String8&& other) noexcept {
        if (this != &other) {
            release();
            s_ = other.s_;
            other.s_ = Storage();
        }
        return *this;
    }
    ~String8() { release(); }

    // Replaces the contents with `length` characters of `text` from `offset`.
    void init(const char* text, std::size_t offset, std::size_t length);

    String8& operator+=(const String8& other) { return append(other.charPtr(), other.length()); }
    String8& operator+=(const char* text) { return append(text, std::strlen(text)); }
    String8& operator+=(char c) { return append(&c, 1); }
    String8& append(const char* text, std::size_t length);
    friend QIM_API String8 operator+(const String8& a, const String8& b);

    // Appends what `writer(char* at)` puts at `at`, at most `most`
    // characters; writer returns the end of what it wrote.  The one room
    // is made first, so a text built of many pieces grows once.
    template <class Writer>
    String8& appendWith(std::size_t most, Writer writer) {
        char* const at = room(most);
        char* const stop = writer(at);
        lengthIs(static_cast<std::size_t>(stop - charPtrMutable()));
        return *this;
    }

    const char* charPtr() const noexcept { return shared() ? s_.rep->text : s_.text; }
    std::size_t length() const noexcept { return shared() ? s_.rep->length : s_.tag; }
    bool empty() const noexcept { return length() == 0; }
    std::string_view view() const noexcept {
        return shared() ? std::string_view(s_.rep->text, s_.rep->length) : std::string_view(s_.text, s_.tag);
    }
    char operator[](std::size_t i) const noexcept { return charPtr()[i]; }
    std::size_t hash() const noexcept;

    IteratorConst begin() const noexcept { return {charPtr(), 0}; }
    IteratorConst end() const noexcept { return {charPtr(), length()}; }

    // Reserves room for `capacity` characters in a private buffer.
    void reserve(std::size_t capacity);

    // True when both strings share one buffer (for tests of the sharing).
    bool sharesStorageWith(const String8& other) const noexcept {
        return shared() && other.shared() && s_.rep == other.s_.rep;
    }

    friend bool operator==(const String8& a, const String8& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const String8& a, const char* b) noexcept { return a.view() == std::string_view(b); }
    // Every byte of the text, as a std::string is written (width and fill apply).
    friend QIM_API std::ostream& operator<<(std::ostream& out, const String8& text);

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

    static constexpr unsigned char sharedTag = 0xff;

    // The inline text and its length in `tag`, or the shared buffer with
    // `tag` sharedTag.
    struct Storage {
        union {
            char text[inlineCapacity + 1];
            Rep* rep;
        };
        unsigned char tag;
        constexpr Storage() noexcept : text{}, tag(0) {}
    };
    static_assert(inlineCapacity < sharedTag);

    bool shared() const noexcept { return s_.tag == sharedTag; }
    char* charPtrMutable() noexcept { return shared() ? s_.rep->text : s_.text; }
    void setInline(const char* text, std::size_t length) noexcept {
        if (length != 0) std::memcpy(s_.text, text, length);
        s_.text[length] = '\0';
        s_.tag = static_cast<unsigned char>(length);
    }
    // Gives up the buffer, if any; the storage is left to be overwritten.
    void release() noexcept {
        if (shared()) releaseShared();
    }
    void makeShared(const char* text, std::size_t length);
    void releaseShared() noexcept;
    // Room for `extra` more characters in private storage; the address
    // where they go.  Inline: most texts are built in the string itself.
    char* room(std::size_t extra) {
        if (!shared() && inlineCapacity - s_.tag >= extra) return s_.text + s_.tag;
        return grownRoom(extra);
    }
    char* grownRoom(std::size_t extra);
    void lengthIs(std::size_t length) noexcept {
        if (shared()) {
            s_.rep->length = length;
            s_.rep->text[length] = '\0';
        } else {
            s_.tag = static_cast<unsigned char>(length);
            s_.text[length] = '\0';
        }
    }

    Storage s_;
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
