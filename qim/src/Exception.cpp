#include <Qim/Exception.h>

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
}  // namespace

Exception::Exception(String8 message) : message_(static_cast<String8&&>(message)) {
    const std::string_view text = message_.view();
    if (text.find('\0') == std::string_view::npos) return;
    what_.reserve(text.size() + 3);
    for (char c : text) {
        if (c == '\0') what_.append("\\x00", 4);
        else what_ += c;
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
