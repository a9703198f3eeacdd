// SPDX-License-Identifier: MIT
// The rows of a type's attribute table, and what each row gives.
//
// Every type lists its attributes in one table, a row per attribute, in id
// order:
//
//     #define ZOV_COPPER_CONTROL(ROW)
//         ROW(WORD,  2, value,    U32)
//         ROW(FIELD, 3, reset,    U1,  15, 15, SC)
//         ...                          (each line continued with a backslash)
//
// and the table is expanded, row by row, in three places: inside the class
// for the named accessors (ZOV_ACCESSORS), inside the class for the
// descriptors (ZOV_DESCRIBE: the struct Self::Attr::<name> of each row and
// the list Self::Attributes that the text form, generic access and
// introspection walk), and after the class for the layout checks
// (ZOV_CHECK_LAYOUT, LayoutCheck.h).  ZOV_VALUE_CLASS (ValueClass.h) does the
// first two for every class type.
//
// What each kind of row gives a caller of the class (the whole list, type
// by type, is docs/api.md):
//
//   row                             the class gets                      written by the class
//   WORD(id, name, T)               -                                   name(), nameIs(T)
//   FIELD(id, name, T, hi, lo, acc) T name() const                      -
//                                   void nameIs(T)      (bits hi..lo of the word;
//                                   acc its access kind: RW, RO, LH, LL, RC, SC)
//   STORED(id, name, T, (default))  const T& name() const               -
//                                   void nameIs(const T&)  (member name_, initialised to default)
//   FLAG(id, name)                  bool name() const   (member name_, false)  void nameIs(bool)
//   ARGUMENT(id, name, T)           T name() const      (member name_)  a constructor that sets it
//   CONSTANT(id, name, T)           -                                   T name() const
//   COMPUTED(id, name, T)           -                                   T name() (T may be void)
//   SETTER(id, name, param)         -                                   void name(bool param)
//
// A row of another kind (a misspelling: ROW(FEILD, ...)) stops the build with
// one error naming the row.
#pragma once

#include <ZovIvidov/detail/Descriptors.h>

// ---- a field's access kind, as its row writes it: ZOV_ACCESS_OF(SC) is
// Access::sc; a missing or unknown kind is detail::noAccess, which the
// layout check refuses naming the row.
#define ZOV_ACCESS_RW ~, ::ZovIvidov::Access::rw
#define ZOV_ACCESS_RO ~, ::ZovIvidov::Access::ro
#define ZOV_ACCESS_LH ~, ::ZovIvidov::Access::lh
#define ZOV_ACCESS_LL ~, ::ZovIvidov::Access::ll
#define ZOV_ACCESS_RC ~, ::ZovIvidov::Access::rc
#define ZOV_ACCESS_SC ~, ::ZovIvidov::Access::sc
#define ZOV_ACCESS_PICK(...) ZOV_ROW_SECOND(__VA_ARGS__, ::ZovIvidov::detail::noAccess, ~)
#define ZOV_ACCESS_OF(...) ZOV_ACCESS_PICK(ZOV_ROW_CAT(ZOV_ACCESS_, __VA_ARGS__))

// ---- the row kinds, and the dispatch on them
//
// ZOV_ROW_SELECT(prefix, kind, other) is the macro prefix##kind when kind is
// one of the row kinds, and `other` when it is not: each kind has a probe
// ZOV_ROW_KIND_<kind> that expands to two arguments, an unknown one stays a
// single identifier.  Every handler takes the row as written, kind first.
#define ZOV_ROW_KIND_WORD ~, 1
#define ZOV_ROW_KIND_FIELD ~, 1
#define ZOV_ROW_KIND_STORED ~, 1
#define ZOV_ROW_KIND_FLAG ~, 1
#define ZOV_ROW_KIND_ARGUMENT ~, 1
#define ZOV_ROW_KIND_CONSTANT ~, 1
#define ZOV_ROW_KIND_COMPUTED ~, 1
#define ZOV_ROW_KIND_SETTER ~, 1
#define ZOV_ROW_SECOND(a, b, ...) b
#define ZOV_ROW_PROBE(...) ZOV_ROW_SECOND(__VA_ARGS__, 0, ~)
#define ZOV_ROW_CAT(a, b) ZOV_ROW_CAT_(a, b)
#define ZOV_ROW_CAT_(a, b) a##b
#define ZOV_ROW_PICK_1(known, other) known
#define ZOV_ROW_PICK_0(known, other) other
#define ZOV_ROW_SELECT(prefix, kind, other) \
    ZOV_ROW_CAT(ZOV_ROW_PICK_, ZOV_ROW_PROBE(ZOV_ROW_KIND_##kind))(prefix##kind, other)
#define ZOV_ROW_NOTHING(...)
#define ZOV_ROW_UNKNOWN(kind, id, attr, ...)                                                        \
    static_assert(false, "row `" #attr "`: " #kind " is no row kind (WORD, FIELD, STORED, FLAG, " \
                         "ARGUMENT, CONSTANT, COMPUTED, SETTER)");

// ---- named accessors, inside the class
#define ZOV_ACCESSOR_ROW(kind, ...) ZOV_ROW_SELECT(ZOV_ACCESSOR_, kind, ZOV_ROW_NOTHING)(kind, __VA_ARGS__)
#define ZOV_ACCESSOR_WORD(...)
#define ZOV_ACCESSOR_FIELD(kind, id, attr, T, hi, lo, ...)                  \
    constexpr T attr() const noexcept { return Attr::attr::get(*this); }    \
    constexpr void attr##Is(T v) noexcept { Attr::attr::write(*this, v); }
#define ZOV_ACCESSOR_STORED(kind, id, attr, T, dflt)                                             \
private:                                                                                          \
    T attr##_ = dflt;                                                                             \
                                                                                                  \
public:                                                                                           \
    constexpr const T& attr() const noexcept { return attr##_; }                                  \
    constexpr void attr##Is(const T& v) noexcept { attr##_ = v; }
#define ZOV_ACCESSOR_FLAG(kind, id, attr)                                                        \
private:                                                                                          \
    bool attr##_ = false;                                                                         \
                                                                                                  \
public:                                                                                           \
    constexpr bool attr() const noexcept { return attr##_; }
#define ZOV_ACCESSOR_ARGUMENT(kind, id, attr, T)                                                 \
private:                                                                                          \
    T attr##_{};                                                                                  \
                                                                                                  \
public:                                                                                           \
    constexpr T attr() const noexcept { return attr##_; }
#define ZOV_ACCESSOR_CONSTANT(...)
#define ZOV_ACCESSOR_COMPUTED(...)
#define ZOV_ACCESSOR_SETTER(...)
#define ZOV_ACCESSORS(TABLE) TABLE(ZOV_ACCESSOR_ROW)

// ---- descriptors, inside the class: struct Attr with one struct per row,
// and the list Attributes of them in row order
#define ZOV_DESCRIPTOR_ROW(kind, ...) ZOV_ROW_SELECT(ZOV_DESCRIPTOR_, kind, ZOV_ROW_UNKNOWN)(kind, __VA_ARGS__)
#define ZOV_DESCRIPTOR_WORD(kind, id_, attr, T)                                                     \
    struct attr : ::ZovIvidov::detail::AttrBase<id_, ::ZovIvidov::detail::AttrKind::word, T> {      \
        static constexpr const char* name = #attr;                                                  \
        static constexpr const char* row = #kind;                                                   \
        template <class O> static constexpr T get(const O& o) noexcept { return o.value(); }        \
        template <class O> static constexpr void write(O& o, T v) { o.valueIs(v); }                  \
    };
#define ZOV_DESCRIPTOR_FIELD(kind, id_, attr, T, hi, lo, ...)                                  \
    struct attr : ::ZovIvidov::detail::FieldAttr<id_, T, hi, lo, ZOV_ACCESS_OF(__VA_ARGS__)> {  \
        static constexpr const char* name = #attr;                    \
        static constexpr const char* row = #kind;                     \
    };
#define ZOV_DESCRIPTOR_FLAG(kind, id_, attr) ZOV_DESCRIPTOR_STORED(kind, id_, attr, bool, false)
#define ZOV_DESCRIPTOR_STORED(kind, id_, attr, T, ...)                                              \
    struct attr : ::ZovIvidov::detail::AttrBase<id_, ::ZovIvidov::detail::AttrKind::stored, T> {    \
        static constexpr const char* name = #attr;                                                  \
        static constexpr const char* row = #kind;                                                   \
        template <class O> static constexpr T get(const O& o) noexcept { return o.attr(); }         \
        template <class O> static constexpr void store(O& o, const T& v) { o.attr##_ = v; }         \
        template <class O> static constexpr void write(O& o, const T& v) { o.attr##Is(v); }         \
    };
#define ZOV_DESCRIPTOR_ARGUMENT(kind, id_, attr, T)                                                 \
    struct attr : ::ZovIvidov::detail::AttrBase<id_, ::ZovIvidov::detail::AttrKind::argument, T> {  \
        static constexpr const char* name = #attr;                                                  \
        static constexpr const char* row = #kind;                                                   \
        template <class O> static constexpr T get(const O& o) noexcept { return o.attr(); }         \
        template <class O> static constexpr void store(O& o, const T& v) { o.attr##_ = v; }         \
    };
#define ZOV_DESCRIPTOR_CONSTANT(kind, id_, attr, T)                                                 \
    struct attr : ::ZovIvidov::detail::AttrBase<id_, ::ZovIvidov::detail::AttrKind::constant, T> {  \
        static constexpr const char* name = #attr;                                                  \
        static constexpr const char* row = #kind;                                                   \
        template <class O> static T get(const O& o) { return o.attr(); }                            \
    };
#define ZOV_DESCRIPTOR_COMPUTED(kind, id_, attr, T)                                                 \
    struct attr : ::ZovIvidov::detail::AttrBase<id_, ::ZovIvidov::detail::AttrKind::computed, T> {  \
        static constexpr const char* name = #attr;                                                  \
        static constexpr const char* row = #kind;                                                   \
        template <class O> static T call(O& o) { return o.attr(); }                                 \
    };
#define ZOV_DESCRIPTOR_SETTER(kind, id_, attr, param)                                               \
    struct attr : ::ZovIvidov::detail::AttrBase<id_, ::ZovIvidov::detail::AttrKind::setter, void> { \
        static constexpr const char* name = #attr;                                                  \
        static constexpr const char* row = #kind;                                                   \
        static constexpr const char* paramName = #param;                                            \
        using ParamType = bool;                                                                     \
        template <class O> static void call(O& o, bool v) { o.attr(v); }                            \
    };
#define ZOV_LISTED_ROW(kind, ...) ZOV_ROW_SELECT(ZOV_LISTED_, kind, ZOV_ROW_NOTHING)(kind, __VA_ARGS__)
#define ZOV_LISTED(kind, id, attr, ...) , Attr::attr
#define ZOV_LISTED_WORD ZOV_LISTED
#define ZOV_LISTED_FIELD ZOV_LISTED
#define ZOV_LISTED_STORED ZOV_LISTED
#define ZOV_LISTED_FLAG ZOV_LISTED
#define ZOV_LISTED_ARGUMENT ZOV_LISTED
#define ZOV_LISTED_CONSTANT ZOV_LISTED
#define ZOV_LISTED_COMPUTED ZOV_LISTED
#define ZOV_LISTED_SETTER ZOV_LISTED
#define ZOV_DESCRIBE(TABLE)                                                   \
    struct Attr {                                                             \
        TABLE(ZOV_DESCRIPTOR_ROW)                                             \
    };                                                                        \
    using Attributes = ::ZovIvidov::detail::AttrListOf<void TABLE(ZOV_LISTED_ROW)>;

// The names every type carries: its short name and its registered full name.
#define ZOV_TYPE_NAMES(ns, Self)                                  \
    static constexpr const char* qimShortName = #Self;            \
    static constexpr const char* qimFullName = #ns "::" #Self;
