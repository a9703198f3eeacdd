// SPDX-License-Identifier: MIT
#include <phyreg/Quote.h>

#include <algorithm>
#include <cstddef>

namespace phyreg {

namespace {

constexpr std::size_t quotedBytes = 60;

// A character a terminal takes for a control: C1 controls (U+0080 to
// U+009F) and the bidirectional controls, which reorder the text around
// them (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069).
bool controls(std::string_view sequence) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    if (sequence.size() == 2) return (b(0) == 0xc2 && b(1) <= 0x9f) || (b(0) == 0xd8 && b(1) == 0x9c);
    if (sequence.size() != 3 || b(0) != 0xe2) return false;
    if (b(1) == 0x80) return b(2) == 0x8e || b(2) == 0x8f || (b(2) >= 0xaa && b(2) <= 0xae);
    return b(1) == 0x81 && b(2) >= 0xa6 && b(2) <= 0xa9;
}

// The length of the valid UTF-8 sequence at the start of `s` (a printable
// ASCII byte counts as one), or 0 when the first byte must be escaped.
std::size_t sequenceLength(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // The first bytes of UTF-8 sequences: their length and the range of the
    // second byte (no overlong forms, no surrogates, nothing past U+10FFFF).
    struct Lead {
        unsigned first, last;
        std::size_t length;
        unsigned low, high;
    };
    static constexpr Lead leads[] = {{0xc2, 0xdf, 2, 0x80, 0xbf}, {0xe0, 0xe0, 3, 0xa0, 0xbf},
                                     {0xe1, 0xec, 3, 0x80, 0xbf}, {0xed, 0xed, 3, 0x80, 0x9f},
                                     {0xee, 0xef, 3, 0x80, 0xbf}, {0xf0, 0xf0, 4, 0x90, 0xbf},
                                     {0xf1, 0xf3, 4, 0x80, 0xbf}, {0xf4, 0xf4, 4, 0x80, 0x8f}};
    const unsigned first = b(0);
    if (first < 0x80) return first >= 0x20 && first != 0x7f ? 1 : 0;
    for (const Lead& lead : leads) {
        if (first < lead.first || first > lead.last) continue;
        if (s.size() < lead.length || b(1) < lead.low || b(1) > lead.high) return 0;
        for (std::size_t i = 2; i < lead.length; ++i) {
            if (b(i) < 0x80 || b(i) > 0xbf) return 0;
        }
        return controls(s.substr(0, lead.length)) ? 0 : lead.length;
    }
    return 0;
}

}  // namespace

std::string escaped(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t n = sequenceLength(text);
        if (n == 1 && text[0] == '\\') {
            out.append("\\\\");
        } else if (n > 0) {
            out.append(text.substr(0, n));
        } else {
            const auto byte = static_cast<unsigned char>(text[0]);
            out.append("\\x").push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 15]);
            n = 1;
        }
        text.remove_prefix(n);
    }
    return out;
}

bool printable(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = sequenceLength(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string quote(std::string_view input) {
    std::string out = escaped(input.substr(0, quotedBytes));
    if (input.size() > quotedBytes) out.append("...");
    return out;
}

std::string libraryMessage(std::string_view message, const std::vector<std::string_view>& inputs) {
    std::string out;
    std::size_t plain = 0;  // start of the stretch not yet written
    for (std::size_t at = 0; at + quotedBytes < message.size();) {
        std::size_t longest = 0;
        for (std::string_view input : inputs) {
            const std::size_t from = input.find(message.substr(at, quotedBytes + 1));
            if (from == std::string_view::npos) continue;
            std::size_t n = quotedBytes + 1;
            while (at + n < message.size() && from + n < input.size() && message[at + n] == input[from + n]) ++n;
            longest = std::max(longest, n);
        }
        if (longest == 0) {
            ++at;
            continue;
        }
        out.append(escaped(message.substr(plain, at - plain))).append(quote(message.substr(at, longest)));
        at += longest;
        plain = at;
    }
    return out.append(escaped(message.substr(plain)));
}

}  // namespace phyreg
