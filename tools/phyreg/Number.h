// Numbers as a person types them: decimal, 0x hexadecimal or 0b binary, at
// most 32 bits, nothing after the digits.  The library reads decimal and
// 0x itself; the tool reads every WORD so that 0b works and the limit is
// the same everywhere, and hands the library the decimal text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace phyreg {

// The number `text` spells, or Refused naming what is wrong with it.
std::uint32_t parseWord(std::string_view text);

// True when `text` is meant as a number (it starts with a digit).
bool looksLikeNumber(std::string_view text) noexcept;

std::string decimal(std::uint64_t n);
// "0x" and at least `digits` lower-case hexadecimal digits.
std::string hex(std::uint64_t n, int digits = 1);
void appendDecimal(std::string& out, std::uint64_t n);
// Both, appended to `out`: "0x8c00 35840".
void appendWord(std::string& out, std::uint32_t word);

}  // namespace phyreg
