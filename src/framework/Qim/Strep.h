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
#include <limits>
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
// a number outside the signed 64-bit range is a range error.
QIM_API long long sequenceToValue(String8::IteratorConst& it, const String8::IteratorConst& end, long long*);

// Consumes `literal` or raises a range error.  A blank in the literal
// matches any run of white space, none included.
QIM_API void needString(String8::IteratorConst& it, const String8::IteratorConst& end, const char* literal);

// Raises `error` again with `attribute` added in front of its attribute path.
[[noreturn]] QIM_API void rethrowFromDeserializeAttr(const RangeException& error, String8& attribute);

// The range error of an integer that was read at `at` but does not fit the
// `bits`-bit unsigned attribute it is meant for.
[[noreturn]] QIM_API void throwIntegerDoesNotFit(long long number, const String8::IteratorConst& at, unsigned bits);
// The range error of text left over after a complete value.
[[noreturn]] QIM_API void throwJunk(const String8::IteratorConst& at, const String8& text);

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
    String8::IteratorConst it = s.begin();
    const String8::IteratorConst end = s.end();
    T value = readValue<T>(it, end);
    if (!(it == end)) throwJunk(it, s);
    return value;
}

namespace detail {

// The value of an attribute of type T, without naming the attribute.
template <class T>
T attrValue(String8::IteratorConst& it, const String8::IteratorConst& end) {
    if constexpr (std::is_same_v<T, bool>) {
        return sequenceToValue(it, end, static_cast<bool*>(nullptr));
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(std::is_unsigned_v<T> && sizeof(T) < sizeof(long long),
                      "integer attributes are unsigned and narrower than 64 bits");
        const String8::IteratorConst at = it;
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
T deserializeAttrNamed(String8::IteratorConst& it, const String8::IteratorConst& end, const Name& name) {
    try {
        return attrValue<T>(it, end);
    } catch (const RangeException& error) {
        const RangeException copy(error);
        String8 attribute(name);
        rethrowFromDeserializeAttr(copy, attribute);
    }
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
