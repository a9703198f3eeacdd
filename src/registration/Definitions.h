// SPDX-License-Identifier: MIT
// The introspection definitions of one type, generated from its attribute
// table: the type block, and the flag words per kind of definition.
#pragma once

#include "generic/TypeAccess.h"

#include <Qim/IntrospectionReactor.h>

#include <string_view>

namespace ZovIvidov {

struct DefinitionFlags {
    ::Qim::AttrFlags flags;
    unsigned introspection;
};

// constant, argument, word, field, stored, computed, setter, enumerator.
template <class A>
constexpr DefinitionFlags definitionFlags() noexcept {
    switch (A::kind) {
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
bool hasValueAttribute() {
    if constexpr (std::is_enum_v<T>) {
        return true;
    } else {
        return []<class... A>(detail::AttrList<A...>) {
            return ((std::string_view(A::name) == "value") || ...);
        }(typename T::Attributes{});
    }
}

// Definitions run once, at load: kept apart from the code that runs on
// every operation and made small rather than fast, so the load touches few
// pages.
template <class T>
[[gnu::cold]] void defineType(::Qim::IntrospectionReactor& reactor);

template <class A>
[[gnu::cold]] void defineAttribute(::Qim::IntrospectionReactor& reactor, ::Qim::QimType* type) {
    constexpr DefinitionFlags f = definitionFlags<A>();
    if constexpr (A::kind == detail::AttrKind::setter) {
        auto& attrs = type->attrSet();
        const ::Qim::Name name(A::name);
        attrs.attrDel(name);
        ::Qim::Ptr<::Qim::QimAttr> setter =
            attrs.attrIs(name, typeObjectOf<void>(), nullptr, nullptr, f.flags, A::id);
        setter->argNameQEnq(::Qim::Name(A::paramName));
        setter->argTypeNameQEnq(::Qim::Name("bool"));
        setter->settingIs(8);
        type->attributeQEnq(setter.ptr());
        reactor.handleAttr(setter.ptr());
        reactor.handleAttrContextExit();
    } else {
        using V = typename A::Type;
        // A nested enumeration is described where its first field stands.
        if constexpr (std::is_enum_v<V>) {
            if (detail::EnumInfo<V>::nested) defineType<V>(reactor);  // each has exactly one field
        }
        reactor.defNoninstantiatingAttr(type, ::Qim::Name(A::name), typeObjectOf<V>(), nullptr, f.flags,
                                        f.introspection, A::id);
    }
}

template <class T>
[[gnu::cold]] void defineType(::Qim::IntrospectionReactor& reactor) {
    ::Qim::QimType* type = typeObjectOf<T>();
    reactor.handleType(type, nullptr);
    type->sizeIs(sizeof(T));
    type->isValueIs(true);
    if constexpr (std::is_enum_v<T>) type->isEnumTypeIs(true);
    type->hasGenericIfSupportIs(true);
    if constexpr (std::is_enum_v<T>) {
        for (const auto& e : detail::EnumInfo<T>::entries) {
            reactor.defNoninstantiatingAttr(type, ::Qim::Name(e.name), type, nullptr, enumeratorFlags, 0,
                                            static_cast<::Qim::AttributeId>(e.value));
        }
    } else {
        []<class... A>(::Qim::QimType* t, detail::AttrList<A...>) {
            ((t->constructorArgNameQEnq(::Qim::Name(A::name)),
              t->constructorArgTypeQEnq(::Qim::Name(argumentTypeName<typename A::Type>()))),
             ...);
        }(type, detail::ConstructorArguments<T>{});
        []<class... A>(::Qim::IntrospectionReactor& r, ::Qim::QimType* t, detail::AttrList<A...>) {
            (defineAttribute<A>(r, t), ...);
        }(reactor, type, typename T::Attributes{});
    }
    if (hasValueAttribute<T>()) type->valAttrIs(type->attrSet().attr(::Qim::Name("value")));
    reactor.handleScopeExit();
}

}  // namespace ZovIvidov
