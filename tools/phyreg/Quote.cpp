/*
 * Makes text from outside fit for messages: printable ASCII and valid multi-byte UTF-8 pass, a
 * backslash is doubled, and any other byte becomes \x and two hex digits. quote also cuts its
 * input at 60 bytes, while libraryMessage cuts only the long stretches of a message that repeat an
 * input. Both go through escaped, which asks sequenceLength how many bytes may pass at each step.
 */
#include "Quote.h"

#include <algorithm>
#include <cstddef>

namespace phyreg {

namespace {

constexpr std::size_t quotedBytes = 60;

// The length of the valid UTF-8 sequence at the start of `s` (a printable
// ASCII byte counts as one), or 0 when the first byte must be escaped.
std::size_t sequenceLength(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Reads the first byte unchecked, so s must not be empty; the loop in escaped sees to that.
    const unsigned first = b(0);
    if (first < 0x80) return first >= 0x20 && first != 0x7f ? 1 : 0;
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xbf;  // the range of the second byte
    // Lead bytes c0 and c1 are left out as overlong. The narrowed second byte shuts out overlong
    // forms after e0 and f0, surrogates after ed, and code points above U+10FFFF after f4.
    if (first >= 0xc2 && first <= 0xdf) length = 2;
    else if (first >= 0xe0 && first <= 0xef) length = 3, low = first == 0xe0 ? 0xa0 : 0x80, high = first == 0xed ? 0x9f : 0xbf;
    else if (first >= 0xf0 && first <= 0xf4) length = 4, low = first == 0xf0 ? 0x90 : 0x80, high = first == 0xf4 ? 0x8f : 0xbf;
    if (length == 0 || s.size() < length || b(1) < low || b(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (b(i) < 0x80 || b(i) > 0xbf) return 0;
    }
    return length;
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
            // Only the one bad byte is consumed, so the scan resumes right behind it: the bytes c3
            // 41 come out as \xc3A.
            n = 1;
        }
        text.remove_prefix(n);
    }
    return out;
}

std::string quote(std::string_view input) {
    // The cut counts bytes before escaping, so 60 control bytes give 240 characters, and a
    // character split by the cut shows as escaped bytes.
    std::string out = escaped(input.substr(0, quotedBytes));
    if (input.size() > quotedBytes) out.append("...");
    return out;
}

std::string libraryMessage(std::string_view message, const std::vector<std::string_view>& inputs) {
    std::string out;
    std::size_t plain = 0;  // start of the stretch not yet written
    // Looks only for repeats of at least 61 bytes, since quote leaves anything shorter whole. A
    // 100-byte input found in the message shrinks to its first 60 bytes and the dots.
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
