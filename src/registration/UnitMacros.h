// What each unit file generates from its rows of the type table: the
// type-object class and accessors of a class type, and the unit's entry.
#pragma once

#include "registration/Introspection.h"
#include "registration/TypeObject.h"

#define ZOV_UNIT_ENTRY(kind, Type, fullName) ::ZovIvidov::unitType<Type>(fullName),

// A class type's wrapper class, type-object class and its two accessors;
// the enumerations have theirs written out in their unit.
#define ZOV_CLASS_TYPE(kind, Type, fullName) ZOV_CLASS_TYPE_##kind(Type)
#define ZOV_CLASS_TYPE_ENUM(Type)
#define ZOV_CLASS_TYPE_CLASS(Type)                                                              \
    class Type::GenericIf_ final : public ::ZovIvidov::ValueWrapper<Type, Type::GenericIf_> {   \
    public:                                                                                     \
        using ValueWrapper::ValueWrapper;                                                       \
    };                                                                                          \
    class Type::_Type final : public ::ZovIvidov::ClassTypeObject<Type, Type::GenericIf_> {};   \
    ::Qim::QimType* Type::_fwkType() { return ::ZovIvidov::unitTypeObject<_Type>(typeSlot<Type>, unitRoutine); } \
    ::Qim::QimType* Type::fwkType() const { return _fwkType(); }
