// SPDX-License-Identifier: MIT
// Text primitives of the framework: the texts of integers, booleans, strings
// and raw pointers, the readers that take them back from a position in a
// string, and the generic whole-string and attribute readers built on them.
//
// Readers advance `it` past what they consumed, skip no white space of their
// own, and raise RangeException on bad input, naming the column (the 0-based
// position) and what was expected.
#pragma once

#include <Qim/Exception.h>
#include <Qim/Export.h>
#include <Qim/String8.h>

#include <concepts>
#include <cstddef>
#include <limits>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Qim {

// "True" or "False".
QIM_API String8 valueToStrep(bool value);
// Plain decimal.
QIM_API String8 valueToStrep(unsigned long long value);
// Plain decimal, a '-' in front of a negative number.
QIM_API String8 valueToStrep(long long value);
// In apostrophes; a backslash in front of every backslash and apostrophe.
QIM_API String8 valueToStrep(const String8& value);
// Names the pointee type and the address; clearly null for a null pointer.
// Never read back.
QIM_API String8 valueToStrepOfRawPtr(const void* pointer, const std::type_info& pointee);

// Any other integer writes as its value widened to 64 bits; a C string would
// otherwise silently turn into a boolean.
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
String8 valueToStrep(T value) {
    if constexpr (std::is_signed_v<T>) return valueToStrep(static_cast<long long>(value));
    else return valueToStrep(static_cast<unsigned long long>(value));
}
String8 valueToStrep(const char*) = delete;

// A single-quoted string; a backslash escapes a backslash or an apostrophe.
QIM_API String8 sequenceToValue(String8::IteratorConst& it, const String8::IteratorConst& end, String8*);
// "True" or "False", exactly.
QIM_API bool sequenceToValue(String8::IteratorConst& it, const String8::IteratorConst& end, bool*);
// An optional '-' then decimal digits, or 0x / 0X then hexadecimal digits;
// a number outside the signed 64-bit range is a range error.  (Inline,
// below: it is the innermost loop of the number form.)
inline long long sequenceToValue(String8::IteratorConst& it, const String8::IteratorConst& end, long long*);

// Consumes `literal` or raises a range error.  A blank in the literal
// matches any run of white space, none included.
QIM_API void needString(String8::IteratorConst& it, const String8::IteratorConst& end, const char* literal);

// Raises `error` again with `attribute` added in front of its attribute path.
[[noreturn]] QIM_API void rethrowFromDeserializeAttr(const RangeException& error, String8& attribute);

// The range error of an integer that was read at `column` but does not fit
// the `bits`-bit unsigned attribute it is meant for.
[[noreturn]] QIM_API void throwIntegerDoesNotFit(long long number, std::size_t column, unsigned bits);
// The range error of text left over after a complete value.
[[noreturn]] QIM_API void throwJunk(const String8::IteratorConst& at, const String8& text);

namespace detail {

[[noreturn]] QIM_API void throwExpected(const char* what, const String8::IteratorConst& at);
[[noreturn]] QIM_API void throwIntegerOutOfRange(std::size_t column);

// The white space a blank of needString matches.
constexpr bool isSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text of a boolean: "True" or "False".
constexpr std::string_view boolText(bool value) noexcept { return value ? "True" : "False"; }

constexpr unsigned digitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return 99;
}

// Reads digits of base Base from p into magnitude, up to `limit`; false on
// overflow, leaving p at the digit that would exceed it.
template <unsigned Base>
bool readDigits(const char*& p, const char* end, unsigned long long limit, unsigned long long& magnitude) noexcept {
    auto digit = [](char c) noexcept -> unsigned {
        if constexpr (Base == 10) return static_cast<unsigned char>(c - '0');
        else return digitValue(c);
    };
    // Up to 15 digits of either base stay below 2^60: no overflow check.
    for (const char* unchecked = end - p > 15 ? p + 15 : end; p != unchecked; ++p) {
        const unsigned d = digit(*p);
        if (d >= Base) return true;
        magnitude = magnitude * Base + d;
    }
    for (; p != end; ++p) {
        const unsigned d = digit(*p);
        if (d >= Base) break;
        unsigned long long next;
        if (__builtin_mul_overflow(magnitude, Base, &next) || __builtin_add_overflow(next, d, &next) || next > limit) {
            return false;
        }
        magnitude = next;
    }
    return true;
}

}  // namespace detail

inline long long sequenceToValue(String8::IteratorConst& it, const String8::IteratorConst& end, long long*) {
    const char* const start = it.ptr();
    const char* const stop = end.ptr();
    const char* p = start;
    const bool negative = p != stop && *p == '-';
    if (negative) ++p;
    const bool hex = !negative && stop - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (hex) p += 2;
    // The magnitude may reach 2^63 for a negative number, 2^63 - 1 otherwise.
    const unsigned long long limit =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
    const char* const digits = p;
    unsigned long long magnitude = 0;
    const bool fits = hex ? detail::readDigits<16>(p, stop, limit, magnitude)
                          : detail::readDigits<10>(p, stop, limit, magnitude);
    const std::size_t at = it.position();
    it += static_cast<std::size_t>(p - start);
    if (!fits) detail::throwIntegerOutOfRange(at);
    if (p == digits) {
        if (hex) detail::throwExpected("a hexadecimal digit", it);
        if (negative) detail::throwExpected("a decimal digit", it);
        detail::throwExpected("an integer", it);
    }
    // Two's complement: the negated magnitude is the number, 2^63 included.
    return negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
}

// Reads one value of T: a value type through its parsing constructor
// T(it, end), anything else through the sequenceToValue overload for T
// (found in T's own namespace).
template <class T>
T readValue(String8::IteratorConst& it, const String8::IteratorConst& end) {
    if constexpr (std::is_constructible_v<T, String8::IteratorConst&, const String8::IteratorConst&>) {
        return T(it, end);
    } else {
        return sequenceToValue(it, end, static_cast<T*>(nullptr));
    }
}

// Parses the whole of `s` as one T; text left after the value is junk.
template <class T>
T strepToValue(const String8& s, T*) {
    const std::string_view text = s.view();
    String8::IteratorConst it(text.data(), 0);
    const String8::IteratorConst end(text.data(), text.size());
    T value = readValue<T>(it, end);
    if (!(it == end)) throwJunk(it, s);
    return value;
}

namespace detail {

// The common number of a text, plain decimal digits, fewer than 19 of
// them: read without overflow checks.  False, with nothing consumed, for
// anything else (a sign, 0x, no digit, more digits), which the general
// reader then takes with its own messages.
inline bool readPlainDecimal(const char*& p, const char* end, long long& value) noexcept {
    const char* q = p;
    if (q == end || static_cast<unsigned char>(*q - '0') > 9) return false;
    if (*q == '0' && end - q > 1 && (q[1] == 'x' || q[1] == 'X')) return false;
    const char* const most = end - q > 18 ? q + 18 : end;
    long long n = 0;
    for (; q != most && static_cast<unsigned char>(*q - '0') <= 9; ++q) n = n * 10 + (*q - '0');
    if (q != end && static_cast<unsigned char>(*q - '0') <= 9) return false;
    p = q;
    value = n;
    return true;
}

// The value of an attribute of type T, without naming the attribute.
template <class T>
T attrValue(String8::IteratorConst& it, const String8::IteratorConst& end) {
    if constexpr (std::is_same_v<T, bool>) {
        return sequenceToValue(it, end, static_cast<bool*>(nullptr));
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(std::is_unsigned_v<T> && sizeof(T) < sizeof(long long),
                      "integer attributes are unsigned and narrower than 64 bits");
        // Only the position is kept: copying the whole iterator costs more.
        const std::size_t at = it.position();
        const long long n = sequenceToValue(it, end, static_cast<long long*>(nullptr));
        if (n < 0 || static_cast<unsigned long long>(n) > std::numeric_limits<T>::max()) {
            throwIntegerDoesNotFit(n, at, std::numeric_limits<T>::digits);
        }
        return static_cast<T>(n);
    } else {
        return readValue<T>(it, end);
    }
}

template <class T, class Name>
[[gnu::noinline]] T deserializeAttrChecked(String8::IteratorConst& it, const String8::IteratorConst& end,
                                           const Name& name) {
    try {
        return attrValue<T>(it, end);
    } catch (const RangeException& error) {
        const RangeException copy(error);
        String8 attribute(name);
        rethrowFromDeserializeAttr(copy, attribute);
    }
}

// A plain decimal number that fits an integer attribute is taken at once;
// everything else, errors included, goes through the reader above.
template <class T, class Name>
T deserializeAttrNamed(String8::IteratorConst& it, const String8::IteratorConst& end, const Name& name) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        const char* p = it.ptr();
        long long n;
        if (readPlainDecimal(p, end.ptr(), n) && static_cast<unsigned long long>(n) <= std::numeric_limits<T>::max()) {
            it += static_cast<std::size_t>(p - it.ptr());
            return static_cast<T>(n);
        }
    }
    return deserializeAttrChecked<T>(it, end, name);
}

}  // namespace detail

// Reads the value of the attribute `name`.  Unsigned integers are read as
// signed 64-bit numbers and refused unless they fit T; a range error on the
// way is raised again naming the attribute.
template <class T>
T deserializeAttr(String8::IteratorConst& it, const String8::IteratorConst& end, T*, String8 name) {
    return detail::deserializeAttrNamed<T>(it, end, name);
}
// The same for a fixed name, which becomes a string only on error.
template <class T>
T deserializeAttr(String8::IteratorConst& it, const String8::IteratorConst& end, T*, const char* name) {
    return detail::deserializeAttrNamed<T>(it, end, name);
}

}  // namespace Qim
