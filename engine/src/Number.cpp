// SPDX-License-Identifier: MIT
#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

#include <array>

namespace phyreg {

namespace {

// A character's value as a digit of up to base 16; 99 for none.  A table:
// a dump's every number goes through here.
constexpr auto digitValues = [] {
    std::array<unsigned char, 256> values{};
    values.fill(99);
    for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) values[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) values[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'A' + 10);
    return values;
}();

unsigned digitValue(char c) noexcept { return digitValues[static_cast<unsigned char>(c)]; }

// The numbers a dump is made of, up to nine decimal digits or seven
// hexadecimal ones after 0x, taken in one pass; false, with nothing taken,
// for anything else, which the general reader takes with its messages.
bool quickWord(std::string_view text, std::uint32_t& n) noexcept {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::size_t first = hex ? 2 : 0;
    if (text.size() == first || text.size() - first > (hex ? 7u : 9u)) return false;
    const unsigned base = hex ? 16 : 10;
    std::uint32_t value = 0, bad = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        const unsigned digit = digitValue(text[i]);
        bad |= digit >= base ? 1u : 0u;
        value = value * base + digit;
    }
    if (bad != 0) return false;
    n = value;
    return true;
}

}  // namespace

bool looksLikeNumber(std::string_view text) noexcept { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

std::uint32_t parseWord(std::string_view text) {
    if (std::uint32_t n = 0; quickWord(text, n)) return n;
    if (!looksLikeNumber(text)) throw Refused(concat("not a number: ", quote(text)));
    unsigned base = 10;
    std::size_t at = 0;
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) base = 16, at = 2;
    else if (text.size() > 1 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) base = 2, at = 2;
    const std::size_t first = at;
    std::uint64_t n = 0;
    bool tooWide = false;
    for (; at < text.size() && digitValue(text[at]) < base; ++at) {
        n = n * base + digitValue(text[at]);
        if (n > 0xffffffffu) tooWide = true, n = 0x100000000u;  // keeps scanning for junk without overflow
    }
    if (at == first) throw Refused(concat("no digits in number: ", quote(text)));
    if (at != text.size()) throw Refused(concat("junk at column ", decimal(at), " in number ", quote(text)));
    if (tooWide) throw Refused(concat("number above 32 bits: ", quote(text)));
    return static_cast<std::uint32_t>(n);
}

std::string decimal(std::uint64_t n) {
    std::string out;
    Chars(out, 20).number(n);
    return out;
}

std::string hex(std::uint64_t n, int digits) {
    std::string out;
    Chars(out, 22 + static_cast<std::size_t>(digits)).put("0x").number(n, 16, digits);
    return out;
}

void appendDecimal(std::string& out, std::uint64_t n) { Chars(out, 20).number(n); }

void appendWord(std::string& out, std::uint32_t word) { Chars(out, 20).word(word); }

}  // namespace phyreg
