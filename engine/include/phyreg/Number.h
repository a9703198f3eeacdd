// Numbers as a person types them: decimal, 0x hexadecimal or 0b binary, at
// most 32 bits, nothing after the digits.  The library reads decimal and
// 0x itself; the tool reads every WORD so that 0b works and the limit is
// the same everywhere, and hands the library the decimal text.
#pragma once

#include <phyreg/Export.h>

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
// and the string keeps what was written.  The tool's printing of a dump
// line goes through here, so it costs a few stores, not a call a piece.
class Chars {
public:
    Chars(std::string& out, std::size_t most) : out_(out), at_(out.size()) { out.resize(at_ + most); }
    Chars(const Chars&) = delete;
    Chars& operator=(const Chars&) = delete;
    ~Chars() { out_.resize(at_); }

    Chars& put(std::string_view text) noexcept {
        std::memcpy(out_.data() + at_, text.data(), text.size());
        at_ += text.size();
        return *this;
    }
    Chars& put(char c) noexcept {
        out_[at_++] = c;
        return *this;
    }
    // At least `digits` digits, in base 10 or 16 (lower case).
    Chars& number(std::uint64_t n, int base = 10, int digits = 1) noexcept {
        char digitsOf[20];
        const char* end = std::to_chars(digitsOf, digitsOf + sizeof digitsOf, n, base).ptr;
        const auto count = static_cast<std::size_t>(end - digitsOf);
        for (std::size_t i = count; i < static_cast<std::size_t>(digits); ++i) put('0');
        return put(std::string_view(digitsOf, count));
    }
    // "0x8c00 35840": a word in hexadecimal (at least four digits) and decimal.
    Chars& word(std::uint32_t w) noexcept { return put("0x").number(w, 16, 4).put(' ').number(w); }

private:
    std::string& out_;
    std::size_t at_;
};

PHYREG_API std::string decimal(std::uint64_t n);
// "0x" and at least `digits` lower-case hexadecimal digits.
PHYREG_API std::string hex(std::uint64_t n, int digits = 1);
PHYREG_API void appendDecimal(std::string& out, std::uint64_t n);
// Both, appended to `out`: "0x8c00 35840".
PHYREG_API void appendWord(std::string& out, std::uint32_t word);

}  // namespace phyreg
