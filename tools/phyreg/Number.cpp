/*
 * Reads numbers strictly and writes them back as decimal or hexadecimal text. A prefix picks the
 * base, and anything that is not wholly a number of at most 32 bits is refused with its reason.
 */
#include "Number.h"

#include "Errors.h"

#include <cstdio>

namespace phyreg {

namespace {

int digitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than any base used here, so the digit loop stops at this character.
    return 99;
}

}  // namespace

bool looksLikeNumber(std::string_view text) noexcept { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

std::uint32_t parseWord(std::string_view text) {
    const std::string quoted(text);
    if (!looksLikeNumber(text)) throw Refused("not a number: " + quoted);
    unsigned base = 10;
    std::size_t at = 0;
    // A leading 0 alone does not mean octal: "010" is ten.
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) base = 16, at = 2;
    else if (text.size() > 1 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) base = 2, at = 2;
    const std::size_t first = at;
    std::uint64_t n = 0;
    bool tooWide = false;
    for (; at < text.size() && digitValue(text[at]) < static_cast<int>(base); ++at) {
        n = n * base + static_cast<unsigned>(digitValue(text[at]));
        // Held just above the limit, so that the next step cannot overflow 64 bits and the value
        // stays too wide.
        if (n > 0xffffffffu) tooWide = true, n = 0x100000000u;  // keeps scanning for junk without overflow
    }
    // Catches a bare prefix such as "0x".
    if (at == first) throw Refused("no digits in number: " + quoted);
    // Columns count from 0: "0b12" has its junk at column 3.
    if (at != text.size()) throw Refused("junk at column " + std::to_string(at) + " in number " + quoted);
    if (tooWide) throw Refused("number above 32 bits: " + quoted);
    return static_cast<std::uint32_t>(n);
}

std::string decimal(std::uint64_t n) { return std::to_string(n); }

std::string hex(std::uint64_t n, int digits) {
    char buffer[32];
    // `digits` is a minimum: 0x1f with 4 gives "0x001f", while longer numbers are not cut to it.
    std::snprintf(buffer, sizeof buffer, "0x%0*llx", digits, static_cast<unsigned long long>(n));
    return buffer;
}

}  // namespace phyreg
