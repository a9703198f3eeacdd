// SPDX-License-Identifier: MIT
#include <Qim/Exception.h>

#include <algorithm>
#include <string_view>

namespace Qim {

namespace {
String8 withPath(const String8& text, const std::vector<String8>& identifiers) {
    if (identifiers.empty()) return text;
    String8 r(text);
    r += " (in attribute ";
    for (std::size_t i = 0; i < identifiers.size(); ++i) {
        if (i != 0) r += '.';
        r += identifiers[i];
    }
    r += ')';
    return r;
}

// What what() gives of a message, at most: the head of the text, escaped,
// then the marker.  The marker's room is kept free below the bound.
constexpr std::size_t whatMost = 4096;
constexpr std::size_t markerRoom = 64;

std::size_t escapedWidth(char c) noexcept { return c == '\0' ? 4 : 1; }
}  // namespace

// what() is built only when it differs from the message: for a NUL byte, or
// a text above the bound.  Only as much of the text is looked at as what()
// can show, so a huge message costs no more than a short one.
Exception::Exception(String8 message) : message_(static_cast<String8&&>(message)) {
    const std::string_view text = message_.view();
    if (text.size() <= whatMost && text.find('\0') == std::string_view::npos) return;
    // How many bytes of the text fit in the bound, and how many beside the
    // marker.
    std::size_t width = 0, fit = 0, beside = 0;
    for (; fit < text.size() && width + escapedWidth(text[fit]) <= whatMost; ++fit) {
        width += escapedWidth(text[fit]);
        if (width <= whatMost - markerRoom) beside = fit + 1;
    }
    std::size_t shown = text.size();
    if (fit != text.size()) {
        // Not inside a UTF-8 sequence: back to its first byte.
        shown = beside;
        for (int back = 0; back < 3 && shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xc0) == 0x80; ++back)
            --shown;
    }
    what_.reserve(shown == text.size() ? width : whatMost);
    for (char c : text.substr(0, shown)) {
        if (c == '\0') what_.append("\\x00", 4);
        else what_ += c;
    }
    if (shown != text.size()) {
        const std::size_t left = text.size() - shown;
        what_ += format(" ... (%zu more byte%s)", left, left == 1 ? "" : "s");
    }
}

Exception::~Exception() = default;

RangeException::RangeException(String8 text, std::vector<String8> identifiers)
    : Exception(withPath(text, identifiers)), text_(static_cast<String8&&>(text)),
      identifiers_(static_cast<std::vector<String8>&&>(identifiers)) {}

RangeException::~RangeException() = default;

NamedException::NamedException(const char* prefix, String8 name)
    : Exception(String8(prefix) + name), name_(static_cast<String8&&>(name)) {}
NamedException::~NamedException() = default;

namespace {
constexpr const char* prefixOf(NamedError kind) {
    switch (kind) {
    case NamedError::type: return "type mismatch: ";
    case NamedError::constInstance: return "const violation: ";
    case NamedError::unknownArg: return "unexpected argument: ";
    case NamedError::unknownAttr: return "no such attribute: ";
    case NamedError::badIndexAttr: return "bad index for attribute: ";
    }
    return "";
}
}  // namespace

template <NamedError Kind>
GenericIfException<Kind>::GenericIfException(String8 name) : NamedException(prefixOf(Kind), static_cast<String8&&>(name)) {}
template <NamedError Kind>
GenericIfException<Kind>::~GenericIfException() = default;

template class GenericIfException<NamedError::type>;
template class GenericIfException<NamedError::constInstance>;
template class GenericIfException<NamedError::unknownArg>;
template class GenericIfException<NamedError::unknownAttr>;
template class GenericIfException<NamedError::badIndexAttr>;

OpNotSupportedException::OpNotSupportedException(String8 name, S32 op, bool flag)
    : NamedException(format("operation %d not supported on ", static_cast<int>(op)) + name, name),
      op_(op), flag_(flag) {}
OpNotSupportedException::~OpNotSupportedException() = default;

void throwRangeException(const String8& message) { throw RangeException(message); }
void throwRangeException(const char* message) { throw RangeException(String8(message)); }

}  // namespace Qim
