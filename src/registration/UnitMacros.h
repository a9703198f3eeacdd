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

// The start of a unit file: the routine's declaration, and one static
// pointer per type to its object, null until first use.
#define ZOV_UNIT_BEGIN(routine)                                      \
    void routine();                                                  \
    namespace {                                                      \
    template <class T>                                               \
    ::Qim::QimType* typeSlot = nullptr;                              \
    constexpr void (*unitRoutine)() = &routine;                      \
    }

// The rest of a unit file, from its table: the class types' classes and
// accessors, the static initialiser that registers every type by full name
// (in init-priority order between the units) and ends with the unit's
// introspection routine, and the routine itself.
#define ZOV_UNIT_END(TABLE, routine, nameSpace, priority)                                  \
    TABLE(ZOV_CLASS_TYPE)                                                                  \
    namespace {                                                                            \
    const ::ZovIvidov::UnitType unitTypes[] = {TABLE(ZOV_UNIT_ENTRY)};                     \
    bool introspected = false;                                                             \
    struct Registration {                                                                  \
        Registration() {                                                                   \
            ::ZovIvidov::registerUnit(unitTypes);                                          \
            routine();                                                                     \
        }                                                                                  \
    };                                                                                     \
    Registration registration __attribute__((init_priority(priority)));                    \
    }                                                                                      \
    ZOV_HIDDEN void routine() { ::ZovIvidov::introspectUnit(introspected, nameSpace, unitTypes); }
