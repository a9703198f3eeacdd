// SPDX-License-Identifier: MIT
// Numbers as a person types them: decimal, 0x hexadecimal or 0b binary, at
// most 32 bits, nothing after the digits.  The library reads decimal and
// 0x itself; the tool reads every WORD so that 0b works and the limit is
// the same everywhere, and hands the library the decimal text.
#pragma once

#include <phyreg/Export.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace phyreg {

// The number `text` spells, or Refused naming what is wrong with it.
PHYREG_API std::uint32_t parseWord(std::string_view text);

// True when `text` is meant as a number (it starts with a digit).
PHYREG_API bool looksLikeNumber(std::string_view text) noexcept;

// Writes a text of a known bound straight into a string: room for `most`
// characters is made once, pieces are copied and numbers written in place,
// and the string keeps what was written.  A bound too small costs more room
// being made, never a write past the string.  The tool's printing of a dump
// line goes through here, so it costs a few stores, not a call a piece.
class Chars {
public:
    Chars(std::string& out, std::size_t most) : out_(out), start_(out.size()), at_(start_) { out.resize(at_ + most); }
    Chars(const Chars&) = delete;
    Chars& operator=(const Chars&) = delete;
    ~Chars() { out_.resize(at_); }

    // Inlined: a dump line makes dozens of these calls.
    [[gnu::always_inline]] Chars& put(std::string_view text) {
        room(text.size());
        copy(out_.data() + at_, text.data(), text.size());
        at_ += text.size();
        return *this;
    }
    [[gnu::always_inline]] Chars& put(char c) {
        room(1);
        out_[at_++] = c;
        return *this;
    }
    // At least `digits` digits, in base 10 or 16 (lower case).
    Chars& number(std::uint64_t n, int base = 10, int digits = 1) {
        // Pages, offsets and field values are mostly one or two digits.
        if (base == 10 && digits <= 2 && n < 100) {
            room(2);
            if (n >= 10 || digits == 2) out_[at_++] = static_cast<char>('0' + n / 10);
            out_[at_++] = static_cast<char>('0' + n % 10);
            return *this;
        }
        if (base == 10 && digits <= 1) {
            room(20);
            at_ = static_cast<std::size_t>(std::to_chars(out_.data() + at_, out_.data() + at_ + 20, n).ptr - out_.data());
            return *this;
        }
        char digitsOf[20];
        const char* end = base == 10 ? std::to_chars(digitsOf, digitsOf + sizeof digitsOf, n).ptr
                                     : std::to_chars(digitsOf, digitsOf + sizeof digitsOf, n, base).ptr;
        const auto count = static_cast<std::size_t>(end - digitsOf);
        for (std::size_t i = count; i < static_cast<std::size_t>(digits); ++i) put('0');
        room(count);
        std::memcpy(out_.data() + at_, digitsOf, count);
        at_ += count;
        return *this;
    }
    // "0x8c00 35840": a word in hexadecimal (at least four digits) and decimal.
    Chars& word(std::uint32_t w) { return hex4(w).put(' ').number(w); }
    // "0x8c00": a word in hexadecimal, at least four digits.
    Chars& hex4(std::uint32_t w) {
        if (w > 0xffff) return put("0x").number(w, 16, 4);
        room(6);
        static constexpr char digits[] = "0123456789abcdef";
        char* to = out_.data() + at_;
        to[0] = '0', to[1] = 'x';
        to[2] = digits[w >> 12], to[3] = digits[(w >> 8) & 15], to[4] = digits[(w >> 4) & 15], to[5] = digits[w & 15];
        at_ += 6;
        return *this;
    }

private:
    [[gnu::always_inline]] void room(std::size_t n) {
        if (at_ + n > out_.size()) [[unlikely]]
            grow(n);
    }
    // More room, as much again as the text written so far: the string may
    // hold much before it.
    [[gnu::noinline]] void grow(std::size_t n) { out_.resize(at_ + n + std::max<std::size_t>(at_ - start_, 64)); }

    // Pieces are short: up to 32 bytes are copied by moves of fixed size
    // (two that may overlap), without a call.
    static void copy(char* to, const char* from, std::size_t n) noexcept {
        if (n >= 16 && n <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + n - 16, from + n - 16, 16);
        } else if (n >= 8 && n < 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n < 8) {
            for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
        } else {
            std::memcpy(to, from, n);
        }
    }

    std::string& out_;
    std::size_t start_, at_;
};

PHYREG_API std::string decimal(std::uint64_t n);
// "0x" and at least `digits` lower-case hexadecimal digits.
PHYREG_API std::string hex(std::uint64_t n, int digits = 1);
PHYREG_API void appendDecimal(std::string& out, std::uint64_t n);
// Both, appended to `out`: "0x8c00 35840".
PHYREG_API void appendWord(std::string& out, std::uint32_t word);

}  // namespace phyreg
