// The attribute table of a type, written once as X-macro rows.
//
// Every type lists its attributes in one table, a row per attribute:
//
//     #define ZOV_COPPER_CONTROL(ROW)
//         ROW(WORD,  2, value,    U32)
//         ROW(FIELD, 3, reset,    U1,  15, 15)
//         ...                          (each line continued with a backslash)
//
// ZOV_ACCESSORS(TABLE) expands the FIELD rows into the named reader and
// `Is` writer; ZOV_DESCRIBE(TABLE) expands every row into a descriptor
// struct (Self::Attr::reset) and the list Self::Attributes that the text
// form, generic access and introspection walk.  ZOV_CHECK_LAYOUT fails the
// build for a table whose ids are not increasing, whose fields overlap,
// leave the register, or do not fit their type.
//
// Row kinds; "generated" members come from ZOV_ACCESSORS, the others are
// the owning class's own:
//   WORD(id, name, T)              the stored word: value(), valueIs()
//   FIELD(id, name, T, hi, lo)     bits hi..lo of the word: name(), nameIs() generated
//   STORED(id, name, T, (default)) member name_ with name(), nameIs() generated
//   FLAG(id, name)                 bool member name_ (false) with name() generated;
//                                  the class writes its own nameIs()
//   ARGUMENT(id, name, T)          member name_ with name() generated, set by the
//                                  class's constructor
//   CONSTANT(id, name, T)          the same for every value: name()
//   COMPUTED(id, name, T)          a method without parameters: name(), T may be void
//   SETTER(id, name, param)        a method name(bool param) without result
// Members are declared in row order.
#pragma once

#include <ZovIvidov/Bits.h>

#include <cstddef>
#include <type_traits>

namespace ZovIvidov {

enum class AttrKind { word, field, stored, argument, constant, computed, setter };

// How a value is written as text.
enum class StrepForm {
    number,       // the stored word as an unsigned number
    quotedName,   // an enumerator's name in apostrophes
    constructor,  // Value('Ns::Type', ** {'attr': text, ...})
    empty,        // nothing (read back from the constructor form)
};

template <int Id, AttrKind K, class T>
struct AttrBase {
    static constexpr int id = Id;
    static constexpr AttrKind kind = K;
    using Type = T;
};

template <int Id, class T, unsigned Hi, unsigned Lo>
struct FieldAttr : AttrBase<Id, AttrKind::field, T>, Field<Hi, Lo, T> {
    using Type = T;
    template <class O>
    static constexpr T get(const O& o) noexcept { return Field<Hi, Lo, T>::get(o.value()); }
    template <class O>
    static constexpr void write(O& o, T v) { o.valueIs(Field<Hi, Lo, T>::set(o.value(), v)); }
};

template <class... A>
struct AttrList {
    static constexpr std::size_t size = sizeof...(A);
};

// The tables expand to `void, Attr::a, Attr::b...`; this drops the void.
template <class Void, class... A>
using AttrListOf = AttrList<A...>;

template <class A>
constexpr bool isField = A::kind == AttrKind::field;

// Ids strictly increasing from at least 2; fields disjoint, inside the
// register's `bits` and exactly as wide as their type.
template <class... A>
constexpr bool layoutIsSound(AttrList<A...>, unsigned bits) {
    constexpr int ids[] = {0, A::id...};
    for (std::size_t i = 1; i < sizeof ids / sizeof ids[0]; ++i) {
        if (ids[i] < 2 || (i > 1 && ids[i] <= ids[i - 1])) return false;
    }
    U32 used = 0;
    bool sound = true;
    auto field = [&](auto a) {
        using F = decltype(a);
        if constexpr (isField<F>) {
            if (F::width != FieldWidth<typename F::Type>::value) sound = false;
            if (F::hi >= bits) sound = false;
            if ((used & F::placed) != 0) sound = false;
            used |= F::placed;
        }
    };
    (field(A{}), ...);
    return sound;
}

template <class A>
constexpr bool holdsData = A::kind == AttrKind::word || A::kind == AttrKind::stored || A::kind == AttrKind::argument;

// The rows of an attribute list that Keep<row> selects, in table order.
template <class... L>
struct Concat;
template <class... A>
struct Concat<AttrList<A...>> {
    using type = AttrList<A...>;
};
template <class... A, class... B, class... Rest>
struct Concat<AttrList<A...>, AttrList<B...>, Rest...> : Concat<AttrList<A..., B...>, Rest...> {};

template <template <class> class Keep, class L>
struct Filter;
template <template <class> class Keep, class... A>
struct Filter<Keep, AttrList<A...>> : Concat<AttrList<>, std::conditional_t<Keep<A>::value, AttrList<A>, AttrList<>>...> {};

// The constructor's arguments, in row order.
template <class A>
constexpr bool isConstructorArgument = A::kind == AttrKind::word || A::kind == AttrKind::argument;
template <class A>
struct IsConstructorArgument : std::bool_constant<isConstructorArgument<A>> {};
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

}  // namespace ZovIvidov

#define ZOV_ROW_DISPATCH(prefix, kind, ...) prefix##kind(__VA_ARGS__)

// ---- named accessors: generated for FIELD rows only
#define ZOV_ACCESSOR_ROW(kind, ...) ZOV_ROW_DISPATCH(ZOV_ACCESSOR_, kind, __VA_ARGS__)
#define ZOV_ACCESSOR_WORD(...)
#define ZOV_ACCESSOR_STORED(id, attr, T, dflt)                                   \
private:                                                                          \
    T attr##_ = dflt;                                                             \
                                                                                  \
public:                                                                           \
    constexpr const T& attr() const noexcept { return attr##_; }                  \
    constexpr void attr##Is(const T& v) noexcept { attr##_ = v; }
#define ZOV_ACCESSOR_FLAG(id, attr)                                               \
private:                                                                          \
    bool attr##_ = false;                                                         \
                                                                                  \
public:                                                                           \
    constexpr bool attr() const noexcept { return attr##_; }
#define ZOV_ACCESSOR_ARGUMENT(id, attr, T)                                        \
private:                                                                          \
    T attr##_{};                                                                  \
                                                                                  \
public:                                                                           \
    constexpr T attr() const noexcept { return attr##_; }
#define ZOV_ACCESSOR_CONSTANT(...)
#define ZOV_ACCESSOR_COMPUTED(...)
#define ZOV_ACCESSOR_SETTER(...)
#define ZOV_ACCESSOR_FIELD(id, attr, T, hi, lo)                              \
    constexpr T attr() const noexcept { return Attr::attr::get(*this); }    \
    constexpr void attr##Is(T v) noexcept { Attr::attr::write(*this, v); }
#define ZOV_ACCESSORS(TABLE) TABLE(ZOV_ACCESSOR_ROW)

// ---- descriptors
#define ZOV_DESCRIPTOR_ROW(kind, ...) ZOV_ROW_DISPATCH(ZOV_DESCRIPTOR_, kind, __VA_ARGS__)
#define ZOV_DESCRIPTOR_WORD(id_, attr, T)                                                 \
    struct attr : ::ZovIvidov::AttrBase<id_, ::ZovIvidov::AttrKind::word, T> {            \
        static constexpr const char* name = #attr;                                        \
        template <class O> static constexpr T get(const O& o) noexcept { return o.value(); } \
        template <class O> static constexpr void write(O& o, T v) { o.valueIs(v); }        \
    };
#define ZOV_DESCRIPTOR_FIELD(id_, attr, T, hi, lo)                    \
    struct attr : ::ZovIvidov::FieldAttr<id_, T, hi, lo> {            \
        static constexpr const char* name = #attr;                    \
    };
#define ZOV_DESCRIPTOR_FLAG(id_, attr) ZOV_DESCRIPTOR_STORED(id_, attr, bool, false)
#define ZOV_DESCRIPTOR_STORED(id_, attr, T, ...)                                         \
    struct attr : ::ZovIvidov::AttrBase<id_, ::ZovIvidov::AttrKind::stored, T> {         \
        static constexpr const char* name = #attr;                                       \
        template <class O> static constexpr T get(const O& o) noexcept { return o.attr(); } \
        template <class O> static constexpr void store(O& o, const T& v) { o.attr##_ = v; } \
        template <class O> static constexpr void write(O& o, const T& v) { o.attr##Is(v); } \
    };
#define ZOV_DESCRIPTOR_ARGUMENT(id_, attr, T)                                            \
    struct attr : ::ZovIvidov::AttrBase<id_, ::ZovIvidov::AttrKind::argument, T> {       \
        static constexpr const char* name = #attr;                                       \
        template <class O> static constexpr T get(const O& o) noexcept { return o.attr(); } \
        template <class O> static constexpr void store(O& o, const T& v) { o.attr##_ = v; } \
    };
#define ZOV_DESCRIPTOR_CONSTANT(id_, attr, T)                                            \
    struct attr : ::ZovIvidov::AttrBase<id_, ::ZovIvidov::AttrKind::constant, T> {       \
        static constexpr const char* name = #attr;                                       \
        template <class O> static T get(const O& o) { return o.attr(); }                 \
    };
#define ZOV_DESCRIPTOR_COMPUTED(id_, attr, T)                                            \
    struct attr : ::ZovIvidov::AttrBase<id_, ::ZovIvidov::AttrKind::computed, T> {       \
        static constexpr const char* name = #attr;                                       \
        template <class O> static T call(O& o) { return o.attr(); }                      \
    };
#define ZOV_DESCRIPTOR_SETTER(id_, attr, param)                                          \
    struct attr : ::ZovIvidov::AttrBase<id_, ::ZovIvidov::AttrKind::setter, void> {      \
        static constexpr const char* name = #attr;                                       \
        static constexpr const char* paramName = #param;                                 \
        using ParamType = bool;                                                          \
        template <class O> static void call(O& o, bool v) { o.attr(v); }                 \
    };
#define ZOV_LISTED_ROW(kind, id, attr, ...) , Attr::attr
#define ZOV_DESCRIBE(TABLE)                                       \
    struct Attr {                                                 \
        TABLE(ZOV_DESCRIPTOR_ROW)                                 \
    };                                                            \
    using Attributes = ::ZovIvidov::AttrListOf<void TABLE(ZOV_LISTED_ROW)>;

// The names every type carries: its short name and its registered full name.
#define ZOV_TYPE_NAMES(ns, Self)                                  \
    static constexpr const char* qimShortName = #Self;            \
    static constexpr const char* qimFullName = ns "::" #Self;

// At namespace scope after the class (and the EnumInfo of any enumeration
// its fields use): the table must be sound.
#define ZOV_CHECK_LAYOUT(Self, bits)                                                    \
    static_assert(::ZovIvidov::layoutIsSound(Self::Attributes{}, bits),                 \
                  #Self ": attribute ids must increase, fields must not overlap, must " \
                  "lie inside the register and must be exactly as wide as their type");
