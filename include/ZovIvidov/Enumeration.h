// Enumerations with a table of their enumerators.
//
// An enumeration is declared from one X-macro table of (name, number)
// rows; EnumInfo<E> carries that table and the enumeration's names and
// messages, and the lookups below are written once for all of them.
#pragma once

#include <ZovIvidov/Export.h>

#include <Qim/Exception.h>
#include <Qim/String8.h>
#include <Qim/Types.h>

#include <cstddef>
#include <string_view>

namespace ZovIvidov {

template <class E>
struct EnumEntry {
    const char* name;
    E value;
};

// Specialised once per enumeration by ZOV_ENUM_INFO.
template <class E>
struct EnumInfo;

// The enumerator with number `n`, or the range error naming the enumeration.
template <class E>
E enumByNumber(unsigned n) {
    for (const auto& e : EnumInfo<E>::entries)
        if (static_cast<unsigned>(e.value) == n) return e.value;
    ::Qim::throwRangeException(EnumInfo<E>::numberError);
}

// The enumerator named exactly `name`, or the range error.
template <class E>
E enumByName(std::string_view name) {
    for (const auto& e : EnumInfo<E>::entries)
        if (name == e.name) return e.value;
    ::Qim::throwRangeException(EnumInfo<E>::nameError);
}

// The enumerator's name, or null for a number that is none of them.
template <class E>
constexpr const char* enumNameOrNull(E v) noexcept {
    for (const auto& e : EnumInfo<E>::entries)
        if (e.value == v) return e.name;
    return nullptr;
}

// The enumerator's name, or the numbered fallback text.
template <class E>
::Qim::String8 enumName(E v) {
    if (const char* name = enumNameOrNull(v)) return ::Qim::String8(name);
    return ::Qim::format(EnumInfo<E>::fallback, static_cast<int>(static_cast<::Qim::U32>(v)));
}

}  // namespace ZovIvidov

// One enumerator of a table, as a declaration and as a table entry.
#define ZOV_ENUMERATOR_DECL(name, number) name = number,
#define ZOV_ENUMERATOR_ENTRY(name, number) {#name, Enum::name},

// Declares EnumInfo for enumeration E (fully qualified, inside namespace
// ZovIvidov) from its table.  `qualified` is its name relative to the
// namespace ("CopperStatus1::Speed"), `shortName` its unqualified name.
#define ZOV_ENUM_INFO(E, TABLE, qualified, shortName_, fieldBits_)                  \
    template <>                                                                     \
    struct EnumInfo<E> {                                                            \
        using Enum = E;                                                             \
        static constexpr const char* fullName = "ZovIvidov::" qualified;            \
        static constexpr const char* shortName = shortName_;                        \
        static constexpr const char* numberError = qualified;                       \
        static constexpr const char* nameError = shortName_;                        \
        static constexpr const char* fallback = qualified "(%d)";                   \
        static constexpr unsigned fieldBits = fieldBits_;                           \
        static constexpr EnumEntry<E> entries[] = {TABLE(ZOV_ENUMERATOR_ENTRY)}; \
    };
