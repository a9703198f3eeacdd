// SPDX-License-Identifier: MIT
// What the library knows of each enumeration, in one traits hook: EnumInfo<E>,
// specialised by ZOV_ENUMERATION_INFO from the enumeration's table of
// enumerators (EnumDeclaration.h).  Its names and messages, the width of a
// field of it, whether it is nested in a class, its enumerators and its type
// object all come from there; the lookups below are written once for all.
#pragma once

#include <Qim/Exception.h>
#include <Qim/String8.h>
#include <Qim/Types.h>

#include <string_view>
#include <type_traits>

namespace Qim {
class QimType;
}

namespace ZovIvidov::detail {

template <class E>
struct EnumEntry {
    const char* name;
    E value;
};

// Members of a specialisation:
//   fullName     the registered name, "ZovIvidov::CopperStatus1::Speed"
//   shortName    the unqualified name, "Speed"
//   numberError  the range error of a number that is no enumerator, "CopperStatus1::Speed"
//   nameError    the range error of a name that is none, "Speed"
//   fallback     the text of such a number, "CopperStatus1::Speed(%d)"
//   fieldBits    the width of a register field of this type
//   nested       declared inside a class (described inside its owner's block)
//   entries      the enumerators, in declaration order
//   typeObject() the type object, through its _fwkType_<Name>() accessor
template <class E>
struct EnumInfo;

// An enumeration with a table of enumerators.
template <class E>
concept Enumeration = std::is_enum_v<E> && requires { EnumInfo<E>::entries; };

// The enumerator with number `n`, or the range error naming the enumeration.
template <Enumeration E>
E enumByNumber(unsigned n) {
    for (const auto& e : EnumInfo<E>::entries)
        if (static_cast<unsigned>(e.value) == n) return e.value;
    ::Qim::throwRangeException(EnumInfo<E>::numberError);
}

// The enumerator named exactly `name`, or the range error.
template <Enumeration E>
E enumByName(std::string_view name) {
    for (const auto& e : EnumInfo<E>::entries)
        if (name == e.name) return e.value;
    ::Qim::throwRangeException(EnumInfo<E>::nameError);
}

// The enumerator's name, or null for a number that is none of them.
template <Enumeration E>
constexpr const char* enumNameOrNull(E v) noexcept {
    for (const auto& e : EnumInfo<E>::entries)
        if (e.value == v) return e.name;
    return nullptr;
}

// The enumerator's name, or the numbered fallback text.
template <Enumeration E>
::Qim::String8 enumName(E v) {
    if (const char* name = enumNameOrNull(v)) return ::Qim::String8(name);
    return ::Qim::format(EnumInfo<E>::fallback, static_cast<int>(static_cast<::Qim::U32>(v)));
}

}  // namespace ZovIvidov::detail
