/*
 * Builds the message of a range error from its text and attribute path, and holds the throwing
 * helpers.
 */
#include <Qim/Exception.h>

namespace Qim {

namespace {
// The text "bad" with names a and b gives "bad (in attribute a.b)".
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

Exception::~Exception() = default;

// The base is initialised first, so withPath() reads both arguments before they are moved from.
RangeException::RangeException(String8 text, std::vector<String8> identifiers)
    : Exception(withPath(text, identifiers)), text_(static_cast<String8&&>(text)),
      identifiers_(static_cast<std::vector<String8>&&>(identifiers)) {}

RangeException::~RangeException() = default;

void throwRangeException(const String8& message) { throw RangeException(message); }
void throwRangeException(const char* message) { throw RangeException(String8(message)); }

}  // namespace Qim
