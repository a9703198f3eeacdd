// The introspection definitions of a unit, generated from each type's
// attribute table: the routine skeleton, the type block, and the flag words
// per kind of definition.
#pragma once

#include "registration/TypeObject.h"

#include <Qim/IntrospectionReactor.h>

#include <algorithm>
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
        case AttrKind::constant: return {{0x220001, 0x40000410}, 0};
        case AttrKind::argument: return {{0x220109, 0x40000400}, 2};
        case AttrKind::word: return {{0x22010f, 0x400}, 2};
        case AttrKind::field: return {{0x220007, 0x400}, 0};
        case AttrKind::stored: return {{0x220107, 0x400}, 2};
        case AttrKind::computed: return {{0x20001, 0x400}, 8};
        case AttrKind::setter: return {{0x20001, 0x400}, 0};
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
        return []<class... A>(AttrList<A...>) {
            return ((std::string_view(A::name) == "value") || ...);
        }(typename T::Attributes{});
    }
}

template <class T>
void defineType(::Qim::IntrospectionReactor& reactor);

template <class A>
void defineAttribute(::Qim::IntrospectionReactor& reactor, ::Qim::QimType* type) {
    constexpr DefinitionFlags f = definitionFlags<A>();
    if constexpr (A::kind == AttrKind::setter) {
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
            if (isNestedEnum<V>()) defineType<V>(reactor);  // each has exactly one field
        }
        reactor.defNoninstantiatingAttr(type, ::Qim::Name(A::name), typeObjectOf<V>(), nullptr, f.flags,
                                        f.introspection, A::id);
    }
}

template <class T>
void defineType(::Qim::IntrospectionReactor& reactor) {
    ::Qim::QimType* type = typeObjectOf<T>();
    reactor.handleType(type, nullptr);
    type->sizeIs(sizeof(T));
    type->isValueIs(true);
    if constexpr (std::is_enum_v<T>) type->isEnumTypeIs(true);
    type->hasGenericIfSupportIs(true);
    if constexpr (std::is_enum_v<T>) {
        for (const auto& e : EnumInfo<T>::entries) {
            reactor.defNoninstantiatingAttr(type, ::Qim::Name(e.name), type, nullptr, enumeratorFlags, 0,
                                            static_cast<::Qim::AttributeId>(e.value));
        }
    } else {
        []<class... A>(::Qim::QimType* t, AttrList<A...>) {
            ((t->constructorArgNameQEnq(::Qim::Name(A::name)),
              t->constructorArgTypeQEnq(::Qim::Name(argumentTypeName<typename A::Type>()))),
             ...);
        }(type, ConstructorArguments<T>{});
        []<class... A>(::Qim::IntrospectionReactor& r, ::Qim::QimType* t, AttrList<A...>) {
            (defineAttribute<A>(r, t), ...);
        }(reactor, type, typename T::Attributes{});
    }
    if (hasValueAttribute<T>()) type->valAttrIs(type->attrSet().attr(::Qim::Name("value")));
    reactor.handleScopeExit();
}

// One entry of a unit: a type's full name, its accessor and its block.
struct UnitType {
    const char* fullName;
    ::Qim::QimType* (*accessor)();
    void (*block)(::Qim::IntrospectionReactor&);  // null for a nested enumeration
};

template <class T>
constexpr UnitType unitType(const char* fullName) noexcept {
    if constexpr (std::is_enum_v<T>) {
        if constexpr (isNestedEnum<T>()) return {fullName, &typeObjectOf<T>, nullptr};
        else return {fullName, &typeObjectOf<T>, &defineType<T>};
    } else {
        return {fullName, &typeObjectOf<T>, &defineType<T>};
    }
}

// Delivers a unit's definitions once, and only when the reactor is active.
// The flag is set before the type objects are fetched, so the accessors
// that run now find the routine done and create their objects.
template <std::size_t N>
void introspectUnit(bool& done, const char* nameSpace, const UnitType (&types)[N]) {
    if (done) return;
    ::Qim::Ptr<::Qim::IntrospectionReactor> reactor = ::Qim::IntrospectionReactor::global();
    if (!reactor->active()) return;
    done = true;
    const UnitType* sorted[N];
    for (std::size_t i = 0; i < N; ++i) sorted[i] = &types[i];
    std::sort(sorted, sorted + N, [](const UnitType* a, const UnitType* b) {
        return std::string_view(a->fullName) < std::string_view(b->fullName);
    });
    for (const UnitType* t : sorted) t->accessor();
    reactor->handleNameSpace(::Qim::Name(nameSpace));
    for (const UnitType& t : types)
        if (t.block != nullptr) t.block(*reactor);
    reactor->handleScopeExit();
}

// Registers each type of a unit under its full name.
template <std::size_t N>
void registerUnit(const UnitType (&types)[N]) {
    for (const UnitType& t : types) {
        const ::Qim::Name fullName(t.fullName);
        ::Qim::QimType::typeNodeIs(t.accessor(), fullName);
    }
}

}  // namespace ZovIvidov
