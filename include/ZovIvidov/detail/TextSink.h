// SPDX-License-Identifier: MIT
// Where the text form writes its pieces: straight into room made once
// beforehand (RawText, for a text whose length has a bound known before
// writing), or onto the end of a string that grows as needed (GrowingText).
// Both take the same pieces: fixed text, a character, an unsigned number in
// decimal and a framework string.
#pragma once

#include <Qim/String8.h>

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>

namespace ZovIvidov::detail::strep {

// Room enough for the decimal digits of any unsigned number.
inline constexpr std::size_t numberRoom = 20;

template <std::unsigned_integral U>
char* putNumber(char* at, U n) noexcept {
    return std::to_chars(at, at + numberRoom, n).ptr;
}

struct RawText {
    char* at;

    void put(const char* text, std::size_t n) noexcept {
        std::memcpy(at, text, n);
        at += n;
    }
    void put(char c) noexcept { *at++ = c; }
    template <std::unsigned_integral U>
    void number(U n) noexcept { at = putNumber(at, n); }
    void text(const ::Qim::String8& s) noexcept { put(s.charPtr(), s.length()); }
};

struct GrowingText {
    ::Qim::String8& out;

    void put(const char* text, std::size_t n) { out.append(text, n); }
    void put(char c) { out += c; }
    template <std::unsigned_integral U>
    void number(U n) { out.appendWith(numberRoom, [n](char* at) { return putNumber(at, n); }); }
    void text(const ::Qim::String8& s) { out += s; }
};

}  // namespace ZovIvidov::detail::strep
