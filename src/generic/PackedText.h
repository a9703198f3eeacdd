// SPDX-License-Identifier: MIT
// Texts packed at compile time into one array of characters, each followed
// by a NUL, and named by place (TextRef).  A table that names its texts so
// holds numbers only.  A shared library's table of pointers is relocated at
// every load, which writes, and so copies, each page it lies on; a table of
// numbers stays in the read-only pages every process shares.
//
// A packing runs twice at compile time: with TextCount, to learn how many
// characters it needs, then with PackedText of that size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ZovIvidov {

struct TextRef {
    std::uint16_t at = 0, size = 0;
};

struct TextCount {
    std::size_t used = 0;
    constexpr TextRef add(std::string_view text) noexcept {
        used += text.size() + 1;
        return {};
    }
};

template <std::size_t N>
struct PackedText {
    static_assert(N <= 0x10000, "a packed text is named by offsets of 16 bits");
    std::array<char, N> chars{};
    std::size_t used = 0;

    constexpr TextRef add(std::string_view text) noexcept {
        const TextRef ref{static_cast<std::uint16_t>(used), static_cast<std::uint16_t>(text.size())};
        for (const char c : text) chars[used++] = c;
        chars[used++] = '\0';
        return ref;
    }
    constexpr std::string_view operator[](TextRef ref) const noexcept { return {chars.data() + ref.at, ref.size}; }
    // The same text, as the C string it also is.
    constexpr const char* cString(TextRef ref) const noexcept { return chars.data() + ref.at; }
};

}  // namespace ZovIvidov
