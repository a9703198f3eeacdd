// SPDX-License-Identifier: MIT
// Attribute descriptors: the struct that each row of a type's table becomes
// (Self::Attr::<name>, see Rows.h), what every descriptor carries (id, kind,
// type, name), the kinds, and the questions about rows that the generic
// templates ask.
//
// Besides id, kind, Type, name and row (the row's kind as written: "FLAG"
// for a FLAG row of kind stored), a descriptor has, by kind:
//   word, field       get(o), write(o, v)
//   stored            get(o), write(o, v) (through the setter), store(o, v)
//   argument          get(o), store(o, v)
//   constant          get(o)
//   computed          call(o)
//   setter            call(o, bool), paramName, ParamType
//   field also        hi, lo, width, mask, placed (Field in BitField.h), access
#pragma once

#include <ZovIvidov/Access.h>
#include <ZovIvidov/detail/AttrList.h>
#include <ZovIvidov/detail/BitField.h>

#include <type_traits>

namespace ZovIvidov::detail {

enum class AttrKind { word, field, stored, argument, constant, computed, setter };

template <int Id, AttrKind K, class T>
struct AttrBase {
    static constexpr int id = Id;
    static constexpr AttrKind kind = K;
    using Type = T;
};

// What a row without a known access kind gets; the layout check refuses it.
inline constexpr Access noAccess = static_cast<Access>(0xff);

template <int Id, class T, unsigned Hi, unsigned Lo, Access A>
struct FieldAttr : AttrBase<Id, AttrKind::field, T>, Field<Hi, Lo, T> {
    using Type = T;
    static constexpr Access access = A;
    template <class O>
    static constexpr T get(const O& o) noexcept { return Field<Hi, Lo, T>::get(o.value()); }
    template <class O>
    static constexpr void write(O& o, T v) { o.valueIs(Field<Hi, Lo, T>::set(o.value(), v)); }
};

template <class A>
constexpr bool isField = A::kind == AttrKind::field;

// Rows whose value is part of the value's data.
template <class A>
constexpr bool holdsData = A::kind == AttrKind::word || A::kind == AttrKind::stored || A::kind == AttrKind::argument;
template <class A>
struct HoldsData : std::bool_constant<holdsData<A>> {};

// The constructor's arguments, in row order.
template <class A>
struct IsConstructorArgument : std::bool_constant<A::kind == AttrKind::word || A::kind == AttrKind::argument> {};
template <class T>
using ConstructorArguments = typename Filter<IsConstructorArgument, typename T::Attributes>::type;

// Two values are equal when every attribute they hold is equal.
template <class T, class... A>
constexpr bool dataEqual(const T& a, const T& b, AttrList<A...>) noexcept {
    auto same = [&](auto d) {
        using D = decltype(d);
        if constexpr (holdsData<D>) return D::get(a) == D::get(b);
        else return true;
    };
    return (same(A{}) && ...);
}

template <class T>
constexpr bool dataEqual(const T& a, const T& b) noexcept {
    return dataEqual(a, b, typename T::Attributes{});
}

}  // namespace ZovIvidov::detail
