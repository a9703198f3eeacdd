// SPDX-License-Identifier: MIT
// What a unit file makes of each of its rows of ZovIvidov/Types.def, at
// global scope: the family of each type (its wrapper class, type-object
// class and accessors; an enumeration's lookups too), the checks of the row
// (RowChecks.h), and the unit's table entry.  A unit file defines the probe
// ZOV_THIS_UNIT_<unit> as `~, 1`; ZOV_IN_UNIT(unit, MACRO, row...) is
// MACRO(row...) for a row of that unit and nothing for the others.
#pragma once

#include "generic/ListConstruction.h"
#include "generic/TypeClass.h"
#include "registration/RowChecks.h"
#include "registration/TypeSlot.h"
#include "registration/UnitRegistration.h"

#include <ZovIvidov/detail/Rows.h>

#define ZOV_IN_UNIT(unit, MACRO, ...) \
    ZOV_ROW_CAT(ZOV_ROW_PICK_, ZOV_ROW_PROBE(ZOV_THIS_UNIT_##unit))(MACRO, ZOV_ROW_NOTHING)(__VA_ARGS__)

// ---- the family of a row, by its kind
#define ZOV_FAMILY(scope, name, kind, entry) ZOV_FAMILY_##kind(scope, name) ZOV_ROW_CHECKS(scope, name, kind, entry)
#define ZOV_FAMILY_CLASS(scope, name) ZOV_CLASS_FAMILY(scope::name)
#define ZOV_FAMILY_REGISTER(scope, name) ZOV_CLASS_FAMILY(scope::name)
#define ZOV_FAMILY_ENUM(scope, name) ZOV_ENUM_FAMILY(scope, name)

// A class type's wrapper class, type-object class and its two accessors.
#define ZOV_CLASS_FAMILY(Type)                                                                        \
    class Type::GenericIf_ final : public ::ZovIvidov::ValueWrapper<Type, Type::GenericIf_> {         \
    public:                                                                                           \
        using ValueWrapper::ValueWrapper;                                                             \
    };                                                                                                \
    class Type::_Type final : public ::ZovIvidov::ClassTypeObject<Type, Type::GenericIf_> {};         \
    ::Qim::QimType* Type::_fwkType() { return ::ZovIvidov::unitTypeObject<_Type>(typeSlot<Type>, unitRoutine); } \
    ::Qim::QimType* Type::fwkType() const { return _fwkType(); }

// An enumeration's wrapper class, its type accessor (its type-object class
// is the template's) and its lookups.
#define ZOV_ENUM_FAMILY(scope, name)                                                                  \
    class scope::name##_GenericIf_ final : public ::ZovIvidov::ValueWrapper<scope::name, scope::name##_GenericIf_> { \
    public:                                                                                           \
        using ValueWrapper::ValueWrapper;                                                             \
    };                                                                                                \
    ::Qim::QimType* scope::_fwkType_##name() {                                                        \
        using TypeClass = ::ZovIvidov::TypeObject<scope::name, scope::name##_GenericIf_>;             \
        return ::ZovIvidov::unitTypeObject<TypeClass>(typeSlot<scope::name>, unitRoutine);            \
    }                                                                                                 \
    scope::name scope::name##Instance(unsigned number) {                                              \
        return ::ZovIvidov::detail::enumByNumber<scope::name>(number);                                \
    }                                                                                                 \
    scope::name scope::name##Instance(::Qim::String8 text) {                                          \
        return ::ZovIvidov::detail::enumByName<scope::name>(text.view());                             \
    }

// ---- the unit's table entry
#define ZOV_UNIT_ENTRY(scope, name) ::ZovIvidov::unitType<scope::name>(#scope "::" #name),
