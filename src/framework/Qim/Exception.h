// Framework exceptions.  what() is the message text exactly, except that a
// range error re-raised for an attribute (see rethrowFromDeserializeAttr)
// also names the attribute path it was raised under.
#pragma once

#include <Qim/Export.h>
#include <Qim/String8.h>

#include <exception>
#include <vector>

namespace Qim {

class QIM_API Exception : public std::exception {
public:
    explicit Exception(String8 message) : message_(static_cast<String8&&>(message)) {}
    const char* what() const noexcept override { return message_.charPtr(); }
    const String8& message() const noexcept { return message_; }
    ~Exception() override;

protected:
    String8 message_;
};

class QIM_API RangeException : public Exception {
public:
    explicit RangeException(String8 message) : Exception(message), text_(static_cast<String8&&>(message)) {}
    RangeException(String8 text, std::vector<String8> identifiers);
    ~RangeException() override;

    // The message as raised, without the attribute path.
    const String8& text() const noexcept { return text_; }
    // Attribute names from the outermost value inwards; empty when the
    // error was not raised while reading an attribute.
    const std::vector<String8>& identifiers() const noexcept { return identifiers_; }

private:
    String8 text_;
    std::vector<String8> identifiers_;
};

[[noreturn]] QIM_API void throwRangeException(const String8& message);
[[noreturn]] QIM_API void throwRangeException(const char* message);

}  // namespace Qim
