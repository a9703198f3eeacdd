// SPDX-License-Identifier: MIT
// Framework exceptions.  what() is the message text exactly, a NUL byte in
// it written \x00 (the message itself keeps every byte), except that a
// range error re-raised for an attribute (see rethrowFromDeserializeAttr)
// also names the attribute path it was raised under.  what() is at most
// 4096 bytes: of a longer text it gives the head and then
// " ... (<n> more bytes)", n the bytes of message() it leaves out (never
// the middle of a \x00 or of a UTF-8 sequence).  message() is never cut.
//
// The generic-access errors (raised by the GenericIf throw operations)
// carry the name they were raised with; what() puts it after a fixed
// prefix:
//   TypeException           "type mismatch: <name>"
//   ConstException          "const violation: <name>"
//   UnknownArgException     "unexpected argument: <name>"
//   UnknownAttrException    "no such attribute: <name>"
//   BadIndexAttrException   "bad index for attribute: <name>"
//   OpNotSupportedException "operation <op> not supported on <name>"
#pragma once

#include <Qim/Export.h>
#include <Qim/String8.h>
#include <Qim/Types.h>

#include <exception>
#include <vector>

namespace Qim {

class QIM_API Exception : public std::exception {
public:
    explicit Exception(String8 message);
    const char* what() const noexcept override { return (what_.empty() ? message_ : what_).charPtr(); }
    const String8& message() const noexcept { return message_; }
    ~Exception() override;

protected:
    String8 message_;

private:
    String8 what_;  // the message with its NUL bytes written out; empty when it has none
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

// Base of the generic-access errors: the name they were raised with.
class QIM_API NamedException : public Exception {
public:
    const String8& name() const noexcept { return name_; }
    ~NamedException() override;

protected:
    NamedException(const char* prefix, String8 name);
    NamedException(String8 message, String8 name)
        : Exception(static_cast<String8&&>(message)), name_(static_cast<String8&&>(name)) {}

private:
    String8 name_;
};

enum class NamedError { type, constInstance, unknownArg, unknownAttr, badIndexAttr };

// One class per kind of error, so that each can be caught on its own.
template <NamedError Kind>
class QIM_API GenericIfException : public NamedException {
public:
    explicit GenericIfException(String8 name);
    ~GenericIfException() override;
};

extern template class QIM_API GenericIfException<NamedError::type>;
extern template class QIM_API GenericIfException<NamedError::constInstance>;
extern template class QIM_API GenericIfException<NamedError::unknownArg>;
extern template class QIM_API GenericIfException<NamedError::unknownAttr>;
extern template class QIM_API GenericIfException<NamedError::badIndexAttr>;

using TypeException = GenericIfException<NamedError::type>;
using ConstException = GenericIfException<NamedError::constInstance>;
using UnknownArgException = GenericIfException<NamedError::unknownArg>;
using UnknownAttrException = GenericIfException<NamedError::unknownAttr>;
using BadIndexAttrException = GenericIfException<NamedError::badIndexAttr>;

// An operation number the attribute does not serve; also carries the
// operation and the flag it was raised with.
class QIM_API OpNotSupportedException : public NamedException {
public:
    OpNotSupportedException(String8 name, S32 op, bool flag);
    ~OpNotSupportedException() override;
    S32 op() const noexcept { return op_; }
    bool flag() const noexcept { return flag_; }

private:
    S32 op_;
    bool flag_;
};

[[noreturn]] QIM_API void throwRangeException(const String8& message);
[[noreturn]] QIM_API void throwRangeException(const char* message);

}  // namespace Qim
