// SPDX-License-Identifier: MIT
// The text functions of a namespace's types: ZOV_TEXT_FUNCTIONS(ns), written
// once inside each namespace that has types with a text form (ZovIvidov,
// ZodErudadIzeve), declares there the free valueToStrep and operator<< that
// callers and argument-dependent lookup find for those types, and the
// reader of an enumeration's quoted name.  Each namespace's functions take
// only its own types, so that code seeing both namespaces finds exactly one.
#pragma once

#include <ZovIvidov/detail/TextForm.h>

#include <ostream>
#include <string_view>

namespace ZovIvidov::detail {

// A type of the library whose registered full name is in namespace `ns`.
template <class T>
constexpr bool inNamespace(std::string_view ns) noexcept {
    std::string_view full;
    if constexpr (Enumeration<T>) full = EnumInfo<T>::fullName;
    else full = T::qimFullName;
    return full.size() > ns.size() + 2 && full.substr(0, ns.size()) == ns && full.substr(ns.size(), 2) == "::";
}

}  // namespace ZovIvidov::detail

#define ZOV_TEXT_FUNCTIONS(ns)                                                                          \
    /* The text of v. */                                                                              \
    template <::ZovIvidov::detail::HasStrepForm T>                                                    \
        requires(::ZovIvidov::detail::inNamespace<T>(#ns))                                            \
    ::Qim::String8 valueToStrep(const T& v) {                                                         \
        return ::ZovIvidov::detail::strep::write(v);                                                  \
    }                                                                                                 \
    /* The enumerator's name in apostrophes (the fallback name for a number that is none). */        \
    template <::ZovIvidov::detail::Enumeration E>                                                     \
        requires(::ZovIvidov::detail::inNamespace<E>(#ns))                                            \
    ::Qim::String8 valueToStrep(E v) {                                                                \
        return ::ZovIvidov::detail::strep::write(v);                                                  \
    }                                                                                                 \
    /* Every byte of the text, unformatted: width, fill and locale do not apply. */                   \
    template <::ZovIvidov::detail::HasStrepForm T>                                                    \
        requires(::ZovIvidov::detail::inNamespace<T>(#ns))                                            \
    std::ostream& operator<<(std::ostream& os, const T& v) {                                          \
        return ::ZovIvidov::detail::strep::put(os, ::ZovIvidov::detail::strep::write(v));             \
    }                                                                                                 \
    /* The bare enumerator name, unformatted. */                                                      \
    template <::ZovIvidov::detail::Enumeration E>                                                     \
        requires(::ZovIvidov::detail::inNamespace<E>(#ns))                                            \
    std::ostream& operator<<(std::ostream& os, E v) {                                                 \
        return ::ZovIvidov::detail::strep::put(os, ::ZovIvidov::detail::enumName(v));                 \
    }                                                                                                 \
    /* Reads a quoted enumerator name. */                                                             \
    template <::ZovIvidov::detail::Enumeration E>                                                     \
        requires(::ZovIvidov::detail::inNamespace<E>(#ns))                                            \
    E sequenceToValue(::ZovIvidov::detail::StrepIt& it, const ::ZovIvidov::detail::StrepIt& end, E*) { \
        return ::ZovIvidov::detail::strep::read<E>(it, end);                                         \
    }
