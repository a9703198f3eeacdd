// SPDX-License-Identifier: MIT
// A register's layout as data, made from its table at compile time: its
// width, and per field its id, name, bits, mask, access kind, type and
// enumerators; its word's access kind and its computed attributes.  So a
// driver, a tool or a binding knows what every field is on the wire
// without probing and without a table of its own.  Address, a word of
// named fields too (21 bits), has a layout of the same kind.
//
//     constexpr const RegisterLayout& l = layoutOf<CopperControl>();
//     static_assert(l.field("reset")->access == Access::sc);
//
// By type at run time, for code that reaches types by name:
//
//     const RegisterLayout* l = registerLayout("ZovIvidov::CopperStatus1");
//     for (const FieldLayout& f : l->fields) ... f.get(word) ...
//
// The default register map with the type and IEEE name of every entry is
// RegisterMap.h.
#pragma once

#include <ZovIvidov/Access.h>
#include <ZovIvidov/Export.h>
#include <ZovIvidov/detail/Descriptors.h>
#include <ZovIvidov/detail/EnumTraits.h>

#include <Qim/Builtin.h>
#include <Qim/Exception.h>
#include <Qim/Types.h>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace Qim {
class QimType;
}

namespace ZovIvidov {

namespace detail {

// The item of `items` named `name`, or null.
template <class T>
constexpr const T* named(std::span<const T> items, std::string_view name) noexcept {
    for (const T& item : items)
        if (item.name == name) return &item;
    return nullptr;
}

}  // namespace detail

struct EnumeratorLayout {
    std::string_view name;
    ::Qim::U32 number;
};

struct FieldLayout {
    int id;
    std::string_view name;
    unsigned hi, lo;        // its bits, highest first
    ::Qim::U32 mask;        // its bits in place in the word
    Access access;
    std::string_view type;  // its type's registered full name: "Qim::U3", "ZovIvidov::CopperStatus1::Speed"
    std::span<const EnumeratorLayout> enumerators;  // in declaration order; empty but for an enumeration
    const char* rangeMessage;  // the type's refusal of a number that is none of its values

    constexpr unsigned width() const noexcept { return hi - lo + 1; }
    // The field's number in `word`.
    constexpr ::Qim::U32 get(::Qim::U32 word) const noexcept { return (word & mask) >> lo; }
    // A number the field can hold: within its width and, for an
    // enumeration, one of its enumerators.
    constexpr bool holds(::Qim::U32 number) const noexcept {
        if (number > (mask >> lo)) return false;
        return enumerators.empty() || enumerator(number) != nullptr;
    }
    // `word` with the field set to `number`, every other bit as it was; a
    // number the field cannot hold is refused with the type's own range
    // error ("U3::value < 0 or > 0x07 not allowed").
    constexpr ::Qim::U32 set(::Qim::U32 word, ::Qim::U32 number) const {
        if (!holds(number)) ::Qim::throwRangeException(rangeMessage);
        return (word & ~mask) | (number << lo);
    }
    constexpr const EnumeratorLayout* enumerator(::Qim::U32 number) const noexcept {
        for (const EnumeratorLayout& e : enumerators)
            if (e.number == number) return &e;
        return nullptr;
    }
    constexpr const EnumeratorLayout* enumerator(std::string_view named) const noexcept {
        return detail::named(enumerators, named);
    }
};

// A computed attribute: a method without parameters, read by calling it.
struct MethodLayout {
    int id;
    std::string_view name;
    std::string_view type;  // its result's registered full name: "Qim::S16"
};

struct RegisterLayout {
    std::string_view fullName, shortName;
    unsigned width;  // of the word: 16 for the PHY's registers (21 for an Address)
    int wordId;      // the id of the word itself, `value`
    Access access;   // the word's: RO when every field is read only, RW otherwise
    std::span<const FieldLayout> fields;    // in row order
    std::span<const MethodLayout> methods;  // in row order

    constexpr ::Qim::U32 wordMask() const noexcept { return (::Qim::U32{1} << width) - 1; }
    // The bits some field names.
    constexpr ::Qim::U32 namedBits() const noexcept {
        ::Qim::U32 bits = 0;
        for (const FieldLayout& f : fields) bits |= f.mask;
        return bits;
    }
    constexpr const FieldLayout* field(std::string_view name) const noexcept { return detail::named(fields, name); }
    constexpr const MethodLayout* method(std::string_view name) const noexcept {
        return detail::named(methods, name);
    }
    // `number` as a word of the register; refused when it is wider than the
    // register ("register word 0x1ffff is wider than 16 bits").
    ZOV_API ::Qim::U32 checkedWord(::Qim::U32 number) const;
};

namespace detail {

template <class E>
struct EnumeratorTable {
    static constexpr auto make() noexcept {
        std::array<EnumeratorLayout, std::size(EnumInfo<E>::entries)> made{};
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = {EnumInfo<E>::entries[i].name, static_cast<::Qim::U32>(EnumInfo<E>::entries[i].value)};
        }
        return made;
    }
    static constexpr auto table = make();
};

template <class A>
constexpr FieldLayout fieldLayout() noexcept {
    using T = typename A::Type;
    if constexpr (Enumeration<T>) {
        return {A::id, A::name,  A::hi, A::lo, A::placed, A::access, EnumInfo<T>::fullName,
                EnumeratorTable<T>::table, EnumInfo<T>::numberError};
    } else {
        using Texts = ::Qim::detail::BoundedTexts<A::width>;
        return {A::id, A::name, A::hi, A::lo, A::placed, A::access, Texts::fullName.data(), {},
                Texts::rangeMessage.data()};
    }
}

template <class A>
struct IsFieldRow : std::bool_constant<A::kind == AttrKind::field> {};
template <class A>
struct IsComputedRow : std::bool_constant<A::kind == AttrKind::computed> {};

template <class R>
struct RegisterLayoutOf {
    static constexpr auto fields = []<class... A>(AttrList<A...>) {
        return std::array<FieldLayout, sizeof...(A)>{fieldLayout<A>()...};
    }(typename Filter<IsFieldRow, typename R::Attributes>::type{});
    static constexpr auto methods = []<class... A>(AttrList<A...>) {
        return std::array<MethodLayout, sizeof...(A)>{
            MethodLayout{A::id, A::name, ::Qim::builtinFullName<typename A::Type>()}...};
    }(typename Filter<IsComputedRow, typename R::Attributes>::type{});
    static constexpr bool readOnly = [] {
        for (const FieldLayout& f : fields)
            if (!isReadOnly(f.access)) return false;
        return true;
    }();
    static constexpr RegisterLayout layout{R::qimFullName,     R::qimShortName,
                                           R::qimWordBits,     R::Attr::value::id,
                                           readOnly ? Access::ro : Access::rw, fields, methods};
};

}  // namespace detail

// The layout of the register type R (or of Address), at compile time.
template <class R>
    requires requires { R::qimWordBits; }
constexpr const RegisterLayout& layoutOf() noexcept {
    return detail::RegisterLayoutOf<R>::layout;
}

// The PHY's management registers are 16 bits wide: `number` as a register
// word, or refused ("register word 0x1ffff is wider than 16 bits").
ZOV_API ::Qim::U16 checkedRegisterWord(::Qim::U32 number);

// Every register's layout, in registration order.
ZOV_API std::span<const RegisterLayout* const> registerLayouts() noexcept;
// The layout of a register type (or of Address), by its type object or its
// registered full name ("ZovIvidov::CopperStatus1"); null for any other type.
ZOV_API const RegisterLayout* registerLayout(const ::Qim::QimType& type) noexcept;
ZOV_API const RegisterLayout* registerLayout(std::string_view fullName) noexcept;

}  // namespace ZovIvidov
