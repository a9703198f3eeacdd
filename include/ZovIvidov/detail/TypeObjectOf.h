// SPDX-License-Identifier: MIT
// How to reach a type: its short and full name, and its type object, for any
// type an attribute can have (the library's own, the bounded types and the
// framework's builtins).  Used by the generic layer, and by code outside the
// library that walks the types' tables.
#pragma once

#include <ZovIvidov/detail/EnumTraits.h>

#include <Qim/Builtin.h>
#include <Qim/QimType.h>

#include <type_traits>

namespace ZovIvidov::detail {

template <class T>
constexpr bool isLibraryClass = requires { T::qimShortName; };

template <class T>
constexpr const char* shortNameOf() noexcept {
    if constexpr (Enumeration<T>) return EnumInfo<T>::shortName;
    else return T::qimShortName;
}

// The registered full name a type gives itself.
template <class T>
constexpr const char* fullNameOf() noexcept {
    if constexpr (Enumeration<T>) return EnumInfo<T>::fullName;
    else return T::qimFullName;
}

template <class T>
::Qim::QimType* typeObjectOf() {
    if constexpr (Enumeration<T>) return EnumInfo<T>::typeObject();
    else if constexpr (std::is_void_v<T>) return ::Qim::Builtin<void*>::_fwkType();  // no result
    else if constexpr (isLibraryClass<T> || requires { T::max; }) return T::_fwkType();
    else return ::Qim::Builtin<T>::_fwkType();
}

}  // namespace ZovIvidov::detail
