/*
 * Writes values as text and reads them back, and raises the range errors of the readers. Each
 * reader works from a position in a string and leaves it after the value, so that readers can be
 * chained over one text. Errors name a column, and attribute names are added in front as an error
 * passes outwards.
 */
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

bool isSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Gives -1 for any other character; decimal parsing uses it too and rejects digits of 10 and more
// itself.
int hexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void expected(const char* what, const It& at) {
    throw RangeException(format("expected %s at column %lld", what, column(at)));
}

// The demangled name of a type, or its implementation name if that fails.
String8 typeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || name == nullptr) return String8(type.name());
    String8 r(name);
    // The demangler allocates the name with malloc, so it is copied and then freed.
    std::free(name);
    return r;
}

}  // namespace

String8 valueToStrep(bool value) { return String8(value ? "True" : "False"); }

String8 valueToStrep(unsigned long long value) {
    // Room for the 20 digits of the largest 64-bit number. to_chars adds no terminating zero, so
    // the length is passed on.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    return String8(digits, static_cast<std::size_t>(r.ptr - digits));
}

String8 valueToStrep(long long value) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    return String8(digits, static_cast<std::size_t>(r.ptr - digits));
}

String8 valueToStrep(const String8& value) {
    String8 r;
    // Room for the text and two apostrophes; each escape makes the string one longer.
    r.reserve(value.length() + 2);
    r += '\'';
    for (char c : value.view()) {
        if (c == '\\' || c == '\'') r += '\\';
        r += c;
    }
    r += '\'';
    return r;
}

String8 valueToStrepOfRawPtr(const void* pointer, const std::type_info& pointee) {
    String8 r("RawPtr('");
    r += typeName(pointee);
    r += "', ";
    if (pointer == nullptr) r += "null";
    else r += format("%p", pointer);
    r += ')';
    return r;
}

String8 sequenceToValue(It& it, const It& end, String8*) {
    if (it == end || *it != '\'') expected("a quoted string", it);
    // p runs ahead while the caller's position stays put until the string is complete or an error
    // is found.
    It p = it;
    ++p;
    // Most names have no escape: they are taken in one piece.
    const char* text = p.ptr();
    while (p != end && *p != '\'' && *p != '\\') ++p;
    String8 r(text, static_cast<std::size_t>(p.ptr() - text));
    // Takes over at the first backslash, if there is one. The backslash itself is dropped and the
    // character after it is kept, so an escaped apostrophe does not end the string.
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
    // The length is tested first, so memcmp does not read past the end. Only the prefix is
    // matched: "Truex" gives true and leaves the x to the caller.
    if (left >= 4 && std::memcmp(it.ptr(), "True", 4) == 0) {
        it += 4;
        return true;
    }
    if (left >= 5 && std::memcmp(it.ptr(), "False", 5) == 0) {
        it += 5;
        return false;
    }
    expected("True or False", it);
}

long long sequenceToValue(It& it, const It& end, long long*) {
    const It start = it;
    It p = it;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    // Hexadecimal is taken only without a sign: "-0x1" reads as 0 and leaves "x1" behind.
    const bool hex = !negative && end - p >= 2 && p.ptr()[0] == '0' && (p.ptr()[1] == 'x' || p.ptr()[1] == 'X');
    // The magnitude may reach 2^63 for a negative number, 2^63 - 1 otherwise.
    const unsigned long long limit =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
    const unsigned base = hex ? 16 : 10;
    if (hex) p += 2;
    const It digits = p;
    unsigned long long magnitude = 0;
    for (; p != end; ++p) {
        const int d = hexDigit(*p);
        if (d < 0 || static_cast<unsigned>(d) >= base) break;
        // Tested before multiplying, so the magnitude cannot wrap. With 922337203685477580 read so
        // far, a next digit 7 gives exactly 2^63 - 1 and passes; an 8 is refused.
        if (magnitude > (limit - static_cast<unsigned>(d)) / base) {
            it = p;
            throw RangeException(format("integer out of range at column %lld", column(start)));
        }
        magnitude = magnitude * base + static_cast<unsigned>(d);
    }
    // No digit was consumed, as in "", "-" or "0x"; the message depends on which prefix was seen.
    if (p == digits) {
        it = p;
        if (hex) expected("a hexadecimal digit", p);
        if (negative) expected("a decimal digit", p);
        expected("an integer", p);
    }
    it = p;
    // Two's complement: the negated magnitude is the number, 2^63 included.
    return negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
}

void needString(It& it, const It& end, const char* literal) {
    // On a mismatch the position stays at the offending character, and the parts that matched
    // before it remain consumed.
    for (const char* l = literal; *l != '\0'; ++l) {
        if (*l == ' ') {
            while (it != end && isSpace(*it)) ++it;
        } else if (it == end || *it != *l) {
            throw RangeException(format("expected \"%s\" at column %lld", literal, column(it)));
        } else {
            ++it;
        }
    }
}

// Starts from error.text(), the message without a path, so the path is not printed twice. An error
// under b raised again for a gets the path a.b.
void rethrowFromDeserializeAttr(const RangeException& error, String8& attribute) {
    std::vector<String8> path;
    path.reserve(error.identifiers().size() + 1);
    path.push_back(attribute);
    path.insert(path.end(), error.identifiers().begin(), error.identifiers().end());
    throw RangeException(error.text(), static_cast<std::vector<String8>&&>(path));
}

// The column is where the number starts, as the caller keeps that position before reading it.
void throwIntegerDoesNotFit(long long number, const It& at, unsigned bits) {
    throw RangeException(
        format("integer %lld at column %lld does not fit %u unsigned bits", number, column(at), bits));
}

void throwJunk(const It& at, const String8& text) {
    throw RangeException(format("junk at column %lld deserializing %s", column(at), text.charPtr()));
}

}  // namespace Qim
