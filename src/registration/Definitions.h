// SPDX-License-Identifier: MIT
// The introspection definitions of one type, as data made from its
// attribute table at compile time (TypeDefinition), and the one function
// that hands any of them to the reactor in order: the type block, the
// enumerators or the constructor's arguments, then each attribute, a nested
// enumeration's block where its field stands.
#pragma once

#include "generic/TypeAccess.h"

#include <Qim/IntrospectionReactor.h>

#include <array>
#include <cstddef>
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

struct TypeDefinition;

// One attribute as the reactor is told of it.
struct AttrDefinition {
    const char* name;
    ::Qim::QimType* (*type)();      // its type's object; a setter's, the no-result type's
    const char* paramName;          // a setter's parameter; null for the others
    const TypeDefinition* nested;   // a nested enumeration, described first; null for none
    ::Qim::AttributeId id;
    detail::AttrKind kind;
};

struct EnumeratorDefinition {
    const char* name;
    ::Qim::AttributeId number;
};

struct ArgumentDefinition {
    const char* name;
    const char* typeName;
};

// A type's definitions: data, so that the load runs one small loop over
// them instead of code of its own for every attribute.
struct TypeDefinition {
    ::Qim::QimType* (*type)();
    std::size_t size;
    bool isEnum;
    bool hasValue;
    std::span<const EnumeratorDefinition> enumerators;
    std::span<const ArgumentDefinition> arguments;
    std::span<const AttrDefinition> attributes;
};

template <class T>
struct Definitions;

template <class T>
inline constexpr TypeDefinition typeDefinition{&typeObjectOf<T>,
                                               sizeof(T),
                                               std::is_enum_v<T>,
                                               hasValueAttribute<T>(),
                                               Definitions<T>::enumerators,
                                               Definitions<T>::arguments,
                                               Definitions<T>::attributes};

template <class A>
constexpr AttrDefinition attrDefinition() noexcept {
    if constexpr (A::kind == detail::AttrKind::setter) {
        return {A::name, &typeObjectOf<void>, A::paramName, nullptr, A::id, A::kind};
    } else {
        using V = typename A::Type;
        const TypeDefinition* nested = nullptr;
        // A nested enumeration is described where its field stands (each has exactly one).
        if constexpr (std::is_enum_v<V>) {
            if constexpr (detail::EnumInfo<V>::nested) nested = &typeDefinition<V>;
        }
        return {A::name, &typeObjectOf<V>, nullptr, nested, A::id, A::kind};
    }
}

template <class T>
struct Definitions {
    static constexpr std::array<EnumeratorDefinition, 0> enumerators{};
    static constexpr auto arguments = []<class... A>(detail::AttrList<A...>) {
        return std::array<ArgumentDefinition, sizeof...(A)>{
            ArgumentDefinition{A::name, argumentTypeName<typename A::Type>()}...};
    }(detail::ConstructorArguments<T>{});
    static constexpr auto attributes = []<class... A>(detail::AttrList<A...>) {
        return std::array<AttrDefinition, sizeof...(A)>{attrDefinition<A>()...};
    }(typename T::Attributes{});
};

template <detail::Enumeration E>
struct Definitions<E> {
    static constexpr auto enumerators = [] {
        std::array<EnumeratorDefinition, std::size(detail::EnumInfo<E>::entries)> all{};
        std::size_t i = 0;
        for (const auto& e : detail::EnumInfo<E>::entries)
            all[i++] = {e.name, static_cast<::Qim::AttributeId>(e.value)};
        return all;
    }();
    static constexpr std::array<ArgumentDefinition, 0> arguments{};
    static constexpr std::array<AttrDefinition, 0> attributes{};
};

// Definitions run once, at load: kept apart from the code that runs on
// every operation and made small rather than fast, so the load touches few
// pages.
[[gnu::cold]] inline void defineAttribute(::Qim::IntrospectionReactor& reactor, ::Qim::QimType* type,
                                          const AttrDefinition& a);

[[gnu::cold]] inline void define(::Qim::IntrospectionReactor& reactor, const TypeDefinition& d) {
    ::Qim::QimType* type = d.type();
    reactor.handleType(type, nullptr);
    type->sizeIs(d.size);
    type->isValueIs(true);
    if (d.isEnum) type->isEnumTypeIs(true);
    type->hasGenericIfSupportIs(true);
    for (const EnumeratorDefinition& e : d.enumerators)
        reactor.defNoninstantiatingAttr(type, ::Qim::Name(e.name), type, nullptr, enumeratorFlags, 0, e.number);
    for (const ArgumentDefinition& a : d.arguments) {
        type->constructorArgNameQEnq(::Qim::Name(a.name));
        type->constructorArgTypeQEnq(::Qim::Name(a.typeName));
    }
    for (const AttrDefinition& a : d.attributes) defineAttribute(reactor, type, a);
    if (d.hasValue) type->valAttrIs(type->attrSet().attr(::Qim::Name("value")));
    reactor.handleScopeExit();
}

inline void defineAttribute(::Qim::IntrospectionReactor& reactor, ::Qim::QimType* type, const AttrDefinition& a) {
    const DefinitionFlags f = definitionFlags(a.kind);
    if (a.kind == detail::AttrKind::setter) {
        auto& attrs = type->attrSet();
        const ::Qim::Name name(a.name);
        attrs.attrDel(name);
        ::Qim::Ptr<::Qim::QimAttr> setter = attrs.attrIs(name, a.type(), nullptr, nullptr, f.flags, a.id);
        setter->argNameQEnq(::Qim::Name(a.paramName));
        setter->argTypeNameQEnq(::Qim::Name("bool"));
        setter->settingIs(8);
        type->attributeQEnq(setter.ptr());
        reactor.handleAttr(setter.ptr());
        reactor.handleAttrContextExit();
    } else {
        if (a.nested != nullptr) define(reactor, *a.nested);
        reactor.defNoninstantiatingAttr(type, ::Qim::Name(a.name), a.type(), nullptr, f.flags, f.introspection, a.id);
    }
}

}  // namespace ZovIvidov
