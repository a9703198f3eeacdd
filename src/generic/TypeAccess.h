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
constexpr const char* shortNameOf() noexcept {
    if constexpr (std::is_enum_v<T>) return EnumInfo<T>::shortName;
    else return T::qimShortName;
}

template <class T>
constexpr bool isLibraryClass = requires { T::qimShortName; };

// Enumerations declared inside a register type (the speeds) are described
// inside their owner's block; LedBlinkRate stands at namespace level.
template <class E>
constexpr bool isNestedEnum() noexcept {
    for (const char* p = EnumInfo<E>::numberError; *p != '\0'; ++p)
        if (p[0] == ':' && p[1] == ':') return true;
    return false;
}

template <class T>
::Qim::QimType* typeObjectOf() {
    if constexpr (std::is_same_v<T, CopperStatus1::Speed>) return CopperStatus1::_fwkType_Speed();
    else if constexpr (std::is_same_v<T, QsgmiiSpecificStatus::Speed>) return QsgmiiSpecificStatus::_fwkType_Speed();
    else if constexpr (std::is_same_v<T, LedBlinkRate>) return _fwkType_LedBlinkRate();
    else if constexpr (std::is_void_v<T>) return ::Qim::Builtin<void*>::_fwkType();  // no result
    else if constexpr (isLibraryClass<T> || requires { T::max; }) return T::_fwkType();
    else return ::Qim::Builtin<T>::_fwkType();
}

}  // namespace ZovIvidov
