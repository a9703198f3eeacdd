// SPDX-License-Identifier: MIT
#include <Qim/Strep.h>

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace Qim {

namespace {

using It = String8::IteratorConst;

long long column(const It& it) noexcept { return static_cast<long long>(it.position()); }

// Being noreturn, it can end a function that must return a value, as in the bool sequenceToValue.
[[noreturn]] void expected(const char* what, const It& at) { detail::throwExpected(what, at); }

// The demangled name of a type, or its implementation name if that fails.
String8 typeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || name == nullptr) return String8(type.name());
    // The demangler's buffer comes from malloc, so the text is copied before std::free releases
    // it.
    String8 r(name);
    std::free(name);
    return r;
}

}  // namespace

String8 valueToStrep(bool value) { return String8(detail::boolText(value)); }

String8 valueToStrep(unsigned long long value) {
    // The largest value, 18446744073709551615, has 20 digits, so to_chars cannot run out of room.
    // It writes no terminating NUL, hence the length taken from r.ptr.
    char digits[24];
    // Words of the registers fit 32 bits, whose digits are cheaper to find.
    const auto r = value <= 0xffffffffu ? std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(value))
                                        : std::to_chars(digits, digits + sizeof digits, value);
    return String8(digits, static_cast<std::size_t>(r.ptr - digits));
}

String8 valueToStrep(long long value) {
    // The longest result, -9223372036854775808, takes 20 characters with its sign.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    return String8(digits, static_cast<std::size_t>(r.ptr - digits));
}

// Quotes the text so that the String8 sequenceToValue can read it back: it's becomes 'it\'s'. Only
// backslashes and single quotes are escaped; other bytes, newlines included, pass unchanged.
String8 valueToStrep(const String8& value) {
    String8 r;
    // Room for the text and its two quotes; each escape needs one character more, which the
    // appends find themselves.
    r.reserve(value.length() + 2);
    r += '\'';
    for (char c : value.view()) {
        if (c == '\\' || c == '\'') r += '\\';
        r += c;
    }
    r += '\'';
    return r;
}

// Gives, for example, RawPtr('Foo', null) for a null pointer to a class Foo.
String8 valueToStrepOfRawPtr(const void* pointer, const std::type_info& pointee) {
    String8 r("RawPtr('");
    r += typeName(pointee);
    r += "', ";
    if (pointer == nullptr) r += "null";
    else r += format("%p", pointer);
    r += ')';
    return r;
}

// The unnamed pointer only selects the overload by result type. On success the iterator ends up
// just past the closing quote; on a syntax error it stays at the character reported.
String8 sequenceToValue(It& it, const It& end, String8*) {
    if (it == end || *it != '\'') expected("a quoted string", it);
    It p = it;
    ++p;
    // Most names have no escape: they are taken in one piece.
    const char* text = p.ptr();
    while (p != end && *p != '\'' && *p != '\\') ++p;
    // For 'a\'b' the scan stops at the backslash and r starts as a; the loop below then adds the
    // quote and the b. Without an escape that loop does nothing.
    String8 r(text, static_cast<std::size_t>(p.ptr() - text));
    while (p != end && *p != '\'') {
        if (*p == '\\') {
            ++p;
            if (p == end || (*p != '\\' && *p != '\'')) {
                it = p;
                expected("\\\\ or \\' after a backslash", p);
            }
        }
        r += *p;
        ++p;
    }
    // The loop also stops when the input runs out, as with 'ab, and only this test tells that from
    // a closing quote.
    if (p == end) {
        it = p;
        expected("a closing '", p);
    }
    ++p;
    it = p;
    return r;
}

bool sequenceToValue(It& it, const It& end, bool*) {
    const std::size_t left = static_cast<std::size_t>(end - it);
    for (const bool value : {true, false}) {
        const std::string_view text = detail::boolText(value);
        // The length is checked first so that memcmp never reads past the end. Only a prefix is
        // compared; whatever follows is left to the caller.
        if (left >= text.size() && std::memcmp(it.ptr(), text.data(), text.size()) == 0) {
            it += text.size();
            return value;
        }
    }
    expected("True or False", it);
}

// A space in the literal matches any run of white space, even none, so a comma and a space accept
// a bare comma too. Every other character must match exactly.
void needString(It& it, const It& end, const char* literal) {
    // Local pointers, so that the loop keeps them in registers.
    const char* const start = it.ptr();
    const char* const stop = end.ptr();
    const char* p = start;
    for (const char* l = literal; *l != '\0'; ++l) {
        if (*l == ' ') {
            while (p != stop && detail::isSpace(*p)) ++p;
        } else if (p != stop && *p == *l) {
            ++p;
        } else {
            // Moved before the message is built, so that the column is that of the mismatch, not
            // of the literal's start.
            it += static_cast<std::size_t>(p - start);
            throw RangeException(format("expected \"%s\" at column %lld", literal, column(it)));
        }
    }
    it += static_cast<std::size_t>(p - start);
}

// Puts the attribute in front of the names the error already carries and keeps its text.
// Rethrowing at each enclosing level thus builds the path from the outside in: y, rethrown for x,
// becomes x, y.
void rethrowFromDeserializeAttr(const RangeException& error, String8& attribute) {
    std::vector<String8> path;
    path.reserve(error.identifiers().size() + 1);
    path.push_back(attribute);
    path.insert(path.end(), error.identifiers().begin(), error.identifiers().end());
    throw RangeException(error.text(), static_cast<std::vector<String8>&&>(path));
}

void throwIntegerDoesNotFit(long long number, std::size_t at, unsigned bits) {
    throw RangeException(format("integer %lld at column %lld does not fit %u unsigned bits", number,
                                static_cast<long long>(at), bits));
}

namespace detail {

void throwExpected(const char* what, const It& at) {
    throw RangeException(format("expected %s at column %lld", what, column(at)));
}

void throwIntegerOutOfRange(std::size_t at) {
    throw RangeException(format("integer out of range at column %lld", static_cast<long long>(at)));
}

}  // namespace detail

// Built by appending, not by format(): the text may hold any byte, NUL
// included, and be longer than a printf length can say.
void throwJunk(const It& at, const String8& text) {
    String8 message = format("junk at column %lld deserializing ", column(at));
    // Makes room for the whole message at once, so that appending a long text does not grow the
    // buffer again.
    message.reserve(message.length() + text.length());
    message += text;
    throw RangeException(static_cast<String8&&>(message));
}

}  // namespace Qim
