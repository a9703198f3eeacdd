// How the generic layer reaches a type: its short name, and its type object
// for any type an attribute can have (the library's own, the bounded types
// and the framework's builtins).
#pragma once

#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <Qim/Builtin.h>
#include <Qim/QimType.h>

#include <type_traits>

namespace ZovIvidov {

template <class T>
constexpr bool isLibraryClass = requires { T::qimShortName; };

template <class T>
constexpr const char* shortNameOf() noexcept {
    if constexpr (detail::Enumeration<T>) return detail::EnumInfo<T>::shortName;
    else return T::qimShortName;
}

// The registered full name a type gives itself.
template <class T>
constexpr const char* fullNameOf() noexcept {
    if constexpr (detail::Enumeration<T>) return detail::EnumInfo<T>::fullName;
    else return T::qimFullName;
}

template <class T>
::Qim::QimType* typeObjectOf() {
    if constexpr (detail::Enumeration<T>) return detail::EnumInfo<T>::typeObject();
    else if constexpr (std::is_void_v<T>) return ::Qim::Builtin<void*>::_fwkType();  // no result
    else if constexpr (isLibraryClass<T> || requires { T::max; }) return T::_fwkType();
    else return ::Qim::Builtin<T>::_fwkType();
}

}  // namespace ZovIvidov
