// SPDX-License-Identifier: MIT
// The introspection definitions of one type, as data made from its
// attribute table at compile time (TypeDefinition), and the one function
// that hands any of them to the reactor in order: the type block, the
// enumerators or the constructor's arguments, then each attribute, a nested
// enumeration's block where its field stands.
#pragma once

#include "generic/PackedText.h"
#include "generic/TypeAccess.h"

#include <Qim/IntrospectionReactor.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ZovIvidov {

struct DefinitionFlags {
    ::Qim::AttrFlags flags;
    unsigned introspection;
};

// constant, argument, word, field, stored, computed, setter.
constexpr DefinitionFlags definitionFlags(detail::AttrKind kind) noexcept {
    switch (kind) {
        case detail::AttrKind::constant: return {{0x220001, 0x40000410}, 0};
        case detail::AttrKind::argument: return {{0x220109, 0x40000400}, ::Qim::IntrospectionFlag::state};
        case detail::AttrKind::word: return {{0x22010f, 0x400}, ::Qim::IntrospectionFlag::state};
        case detail::AttrKind::field: return {{0x220007, 0x400}, 0};
        case detail::AttrKind::stored: return {{0x220107, 0x400}, ::Qim::IntrospectionFlag::state};
        case detail::AttrKind::computed: return {{0x20001, 0x400}, ::Qim::IntrospectionFlag::method};
        case detail::AttrKind::setter: return {{0x20001, 0x400}, 0};
    }
    return {};
}
inline constexpr ::Qim::AttrFlags enumeratorFlags{0x20001, 0x40200400};

// The name by which a constructor argument's type is given.
template <class T>
constexpr const char* argumentTypeName() noexcept {
    if constexpr (std::is_same_v<T, U8>) return "U8";
    else {
        static_assert(std::is_same_v<T, U32>, "constructor arguments are U8 or U32");
        return "U32";
    }
}

template <class T>
constexpr bool hasValueAttribute() noexcept {
    if constexpr (std::is_enum_v<T>) {
        return true;
    } else {
        return []<class... A>(detail::AttrList<A...>) {
            return ((std::string_view(A::name) == "value") || ...);
        }(typename T::Attributes{});
    }
}

using TypeAccessor = ::Qim::QimType* (*)();
using Definer = void (*)(::Qim::IntrospectionReactor&);

template <class T>
[[gnu::cold]] void define(::Qim::IntrospectionReactor& reactor);

// The tables below hold no pointer: names are offsets into the type's
// text of names, types and nested enumerations indexes into two short
// tables of its own.  So they stay in read-only pages the load shares,
// instead of pages it relocates and copies.
struct EnumeratorDefinition {
    std::uint16_t name;
    ::Qim::AttributeId number;
};

struct ArgumentDefinition {
    std::uint16_t name;
    std::uint16_t typeName;
};

// One attribute as the reactor is told of it.
struct AttrDefinition {
    std::uint16_t name;
    std::uint16_t paramName;  // a setter's parameter
    std::uint8_t type;        // its type's object; a setter's, the no-result type's
    std::uint8_t nested;      // a nested enumeration, described first; noNested for none
    detail::AttrKind kind;
    ::Qim::AttributeId id;
};
inline constexpr std::uint8_t noNested = 0xff;

// A type's definitions: data, so that the load runs one small loop over
// them instead of code of its own for every attribute.  define<T> makes it
// on the stack, with the type objects its attributes name fetched first,
// so that no table of the library holds their pointers: a load relocates
// every such pointer, and copies the page it lies on.
struct TypeDefinition {
    ::Qim::QimType* type;
    std::size_t size;
    bool isEnum;
    bool hasValue;
    const char* names;
    ::Qim::QimType* const* types;
    const Definer* nested;
    std::span<const EnumeratorDefinition> enumerators;
    std::span<const ArgumentDefinition> arguments;
    std::span<const AttrDefinition> attributes;
};

// The definitions as the rows give them, with pointers: only evaluated at
// compile time, to make the tables above.
struct RawAttr {
    const char* name;
    TypeAccessor type;
    const char* paramName;
    Definer nested;
    ::Qim::AttributeId id;
    detail::AttrKind kind;
};

struct RawNamed {
    const char* name;
    const char* second;  // an argument's type name; an enumerator's none
    ::Qim::AttributeId number;
};

template <class T>
struct Definitions;

template <class A>
constexpr RawAttr rawAttr() noexcept {
    if constexpr (A::kind == detail::AttrKind::setter) {
        return {A::name, &typeObjectOf<void>, A::paramName, nullptr, A::id, A::kind};
    } else {
        using V = typename A::Type;
        Definer nested = nullptr;
        // A nested enumeration is described where its field stands (each has exactly one).
        if constexpr (std::is_enum_v<V>) {
            if constexpr (detail::EnumInfo<V>::nested) nested = &define<V>;
        }
        return {A::name, &typeObjectOf<V>, nullptr, nested, A::id, A::kind};
    }
}

template <class T>
struct RawDefinitions {
    static constexpr std::array<RawNamed, 0> enumerators{};
    static constexpr auto arguments = []<class... A>(detail::AttrList<A...>) {
        return std::array<RawNamed, sizeof...(A)>{RawNamed{A::name, argumentTypeName<typename A::Type>(), 0}...};
    }(detail::ConstructorArguments<T>{});
    static constexpr auto attributes = []<class... A>(detail::AttrList<A...>) {
        return std::array<RawAttr, sizeof...(A)>{rawAttr<A>()...};
    }(typename T::Attributes{});
};

template <detail::Enumeration E>
struct RawDefinitions<E> {
    static constexpr auto enumerators = [] {
        std::array<RawNamed, std::size(detail::EnumInfo<E>::entries)> all{};
        std::size_t i = 0;
        for (const auto& e : detail::EnumInfo<E>::entries)
            all[i++] = {e.name, nullptr, static_cast<::Qim::AttributeId>(e.value)};
        return all;
    }();
    static constexpr std::array<RawNamed, 0> arguments{};
    static constexpr std::array<RawAttr, 0> attributes{};
};

// Calls f with every name of a type's definitions, in the order of its text.
template <class R, class F>
constexpr void forEachName(F&& f) {
    for (const RawNamed& e : R::enumerators) f(e.name);
    for (const RawNamed& a : R::arguments) {
        f(a.name);
        f(a.second);
    }
    for (const RawAttr& a : R::attributes) {
        f(a.name);
        if (a.paramName != nullptr) f(a.paramName);
    }
}

template <class T>
struct Definitions {
    using R = RawDefinitions<T>;

    // The type's names packed into one text (generic/PackedText.h), in
    // forEachName's order.
    template <class Text>
    static constexpr Text packedNames(std::uint16_t* offsets = nullptr) {
        Text text{};
        std::size_t i = 0;
        forEachName<R>([&](const char* name) {
            const TextRef ref = text.add(name);
            if (offsets != nullptr) offsets[i++] = ref.at;
        });
        return text;
    }
    static constexpr std::size_t textSize = packedNames<TextCount>().used;
    static constexpr auto text = packedNames<PackedText<textSize>>();
    // Where a name starts in the text, by its place in forEachName's order.
    static constexpr auto offsets = [] {
        std::array<std::uint16_t, [] {
            std::size_t n = 0;
            forEachName<R>([&](const char*) { ++n; });
            return n;
        }()> all{};
        packedNames<PackedText<textSize>>(all.data());
        return all;
    }();

    // The distinct types of the attributes, in order of first use.
    static constexpr bool firstOfItsType(std::size_t i) {
        for (std::size_t j = 0; j < i; ++j)
            if (R::attributes[j].type == R::attributes[i].type) return false;
        return true;
    }
    static constexpr std::size_t typeCount = [] {
        std::size_t n = 0;
        for (std::size_t i = 0; i < R::attributes.size(); ++i) n += firstOfItsType(i);
        return n;
    }();
    static constexpr std::size_t indexOfType(TypeAccessor type) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < R::attributes.size() && R::attributes[i].type != type; ++i) n += firstOfItsType(i);
        return n;
    }
    static constexpr std::array<TypeAccessor, typeCount> types = [] {
        std::array<TypeAccessor, typeCount> all{};
        for (const RawAttr& a : R::attributes) all[indexOfType(a.type)] = a.type;
        return all;
    }();
    static_assert(typeCount < 0x100, "a type's attributes have fewer than 256 types");

    static constexpr std::size_t nestedCount = [] {
        std::size_t n = 0;
        for (const RawAttr& a : R::attributes) n += a.nested != nullptr;
        return n;
    }();
    static constexpr std::array<Definer, nestedCount> nested = [] {
        std::array<Definer, nestedCount> all{};
        std::size_t n = 0;
        for (const RawAttr& a : R::attributes)
            if (a.nested != nullptr) all[n++] = a.nested;
        return all;
    }();
    static_assert(nestedCount < noNested, "a type has fewer than 255 nested enumerations");

    static constexpr auto enumerators = [] {
        std::array<EnumeratorDefinition, R::enumerators.size()> all{};
        std::size_t name = 0;
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = {offsets[name++], R::enumerators[i].number};
        return all;
    }();
    static constexpr auto arguments = [] {
        std::array<ArgumentDefinition, R::arguments.size()> all{};
        std::size_t name = R::enumerators.size();
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i].name = offsets[name++];
            all[i].typeName = offsets[name++];
        }
        return all;
    }();
    static constexpr auto attributes = [] {
        std::array<AttrDefinition, R::attributes.size()> all{};
        std::size_t name = R::enumerators.size() + 2 * R::arguments.size();
        std::size_t nestedAt = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const RawAttr& a = R::attributes[i];
            all[i].name = offsets[name++];
            all[i].paramName = a.paramName != nullptr ? offsets[name++] : 0;
            all[i].type = static_cast<std::uint8_t>(indexOfType(a.type));
            all[i].nested = a.nested != nullptr ? static_cast<std::uint8_t>(nestedAt++) : noNested;
            all[i].kind = a.kind;
            all[i].id = a.id;
        }
        return all;
    }();
};

// Definitions run once, at load: kept apart from the code that runs on
// every operation and made small rather than fast, so the load touches few
// pages.
[[gnu::cold]] inline void defineAttribute(::Qim::IntrospectionReactor& reactor, const TypeDefinition& d,
                                          ::Qim::QimType* type, const AttrDefinition& a);

[[gnu::cold]] inline void define(::Qim::IntrospectionReactor& reactor, const TypeDefinition& d) {
    ::Qim::QimType* type = d.type;
    reactor.handleType(type, nullptr);
    type->sizeIs(d.size);
    type->isValueIs(true);
    if (d.isEnum) type->isEnumTypeIs(true);
    type->hasGenericIfSupportIs(true);
    for (const EnumeratorDefinition& e : d.enumerators)
        reactor.defNoninstantiatingAttr(type, ::Qim::Name(d.names + e.name), type, nullptr, enumeratorFlags, 0,
                                        e.number);
    for (const ArgumentDefinition& a : d.arguments) {
        type->constructorArgNameQEnq(::Qim::Name(d.names + a.name));
        type->constructorArgTypeQEnq(::Qim::Name(d.names + a.typeName));
    }
    for (const AttrDefinition& a : d.attributes) defineAttribute(reactor, d, type, a);
    if (d.hasValue) type->valAttrIs(type->attrSet().attr(::Qim::Name("value")));
    reactor.handleScopeExit();
}

inline void defineAttribute(::Qim::IntrospectionReactor& reactor, const TypeDefinition& d, ::Qim::QimType* type,
                            const AttrDefinition& a) {
    const DefinitionFlags f = definitionFlags(a.kind);
    if (a.kind == detail::AttrKind::setter) {
        auto& attrs = type->attrSet();
        const ::Qim::Name name(d.names + a.name);
        attrs.attrDel(name);
        ::Qim::Ptr<::Qim::QimAttr> setter = attrs.attrIs(name, d.types[a.type], nullptr, nullptr, f.flags, a.id);
        setter->argNameQEnq(::Qim::Name(d.names + a.paramName));
        setter->argTypeNameQEnq(::Qim::Name("bool"));
        setter->settingIs(8);
        type->attributeQEnq(setter.ptr());
        reactor.handleAttr(setter.ptr());
        reactor.handleAttrContextExit();
    } else {
        if (a.nested != noNested) d.nested[a.nested](reactor);
        reactor.defNoninstantiatingAttr(type, ::Qim::Name(d.names + a.name), d.types[a.type], nullptr, f.flags,
                                        f.introspection, a.id);
    }
}

template <class T>
void define(::Qim::IntrospectionReactor& reactor) {
    using D = Definitions<T>;
    constexpr bool hasValue = hasValueAttribute<T>();
    ::Qim::QimType* const type = typeObjectOf<T>();
    ::Qim::QimType* types[D::typeCount + 1];  // one more: an array is never empty
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((types[I] = D::types[I]()), ...);
    }(std::make_index_sequence<D::typeCount>{});
    define(reactor, TypeDefinition{type, sizeof(T), std::is_enum_v<T>, hasValue, D::text.chars.data(), types,
                                   D::nested.data(), D::enumerators, D::arguments, D::attributes});
}

}  // namespace ZovIvidov
