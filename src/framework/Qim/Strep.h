// Text primitives of the framework: the texts of integers, booleans and raw
// pointers, and the readers that take them back from a position in a string.
//
// Readers advance `it` past what they consumed and raise RangeException on
// bad input, naming the column and what was expected.
#pragma once

#include <Qim/Exception.h>
#include <Qim/Export.h>
#include <Qim/String8.h>

#include <typeinfo>

namespace Qim {

// "True" or "False".
QIM_API String8 valueToStrep(bool value);
// Plain decimal.
QIM_API String8 valueToStrep(unsigned long long value);
// Names the pointee type and the address; clearly null for a null pointer.
// Never read back.
QIM_API String8 valueToStrepOfRawPtr(const void* pointer, const std::type_info& pointee);

// A single-quoted string; a backslash escapes a backslash or an apostrophe.
QIM_API String8 sequenceToValue(String8::IteratorConst& it, const String8::IteratorConst& end, String8*);
// "True" or "False", exactly.
QIM_API bool sequenceToValue(String8::IteratorConst& it, const String8::IteratorConst& end, bool*);
// An optional '-' then decimal digits, or 0x / 0X then hexadecimal digits;
// more than 64 bits is a range error.
QIM_API long long sequenceToValue(String8::IteratorConst& it, const String8::IteratorConst& end, long long*);

// Consumes `literal` or raises a range error.  A blank in the literal
// matches any run of white space, none included.
QIM_API void needString(String8::IteratorConst& it, const String8::IteratorConst& end, const char* literal);

// Raises `error` again with `attribute` added in front of its attribute path.
[[noreturn]] QIM_API void rethrowFromDeserializeAttr(const RangeException& error, String8& attribute);

}  // namespace Qim
