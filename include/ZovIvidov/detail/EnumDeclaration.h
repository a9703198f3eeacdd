// SPDX-License-Identifier: MIT
// Declaring an enumeration from one table of (name, number) rows:
//
//     #define ZOV_LED_BLINK_RATE(ENUMERATOR)
//         ENUMERATOR(blink42ms, 0)
//         ...                              (each line continued with a backslash)
//
//     namespace ZovIvidov {
//     ZOV_ENUMERATION(LedBlinkRate, ZOV_LED_BLINK_RATE)            // at namespace scope,
//     ZOV_ENUMERATION_INFO(ZovIvidov, , LedBlinkRate, ZOV_LED_BLINK_RATE, 3)
//     }
//
// or, for one declared inside its register (CopperStatus1::Speed):
//
//     class CopperStatus1 { public: ZOV_NESTED_ENUMERATION(Speed, TABLE) ... };
//     ZOV_ENUMERATION_INFO(ZovIvidov, CopperStatus1::, Speed, TABLE, 2)
//
// ZOV_ENUMERATION declares the enumeration and what the library defines for
// it (from its row of Types.def): the lookups NameInstance(number) and
// NameInstance(name), the type accessor _fwkType_Name() and the wrapper class
// Name_GenericIf_.  ZOV_ENUMERATION_INFO, at namespace scope after it (after
// the owner class for a nested one), specialises the traits hook
// detail::EnumInfo and defines stringValue.  Its arguments: the namespace,
// the owner class with "::" (empty at namespace scope), the name, the table
// and the width of a register field of the enumeration.
#pragma once

#include <ZovIvidov/Export.h>
#include <ZovIvidov/detail/EnumTraits.h>

// One enumerator of a table, as a declaration and as a traits entry.
#define ZOV_ENUMERATOR_DECL(name, number) name = number,
#define ZOV_ENUMERATOR_ENTRY(name, number) {#name, Enum::name},

#define ZOV_ENUMERATION_MEMBERS(storage, Name, TABLE)                                             \
    enum Name : ::Qim::U32 { TABLE(ZOV_ENUMERATOR_DECL) };                                        \
    /* The enumerator with this number; otherwise a range error naming the enumeration. */        \
    ZOV_API storage Name Name##Instance(unsigned number);                                         \
    /* The enumerator with exactly this name; otherwise a range error "<Name>". */                \
    ZOV_API storage Name Name##Instance(::Qim::String8 name);                                     \
    ZOV_API storage ::Qim::QimType* _fwkType_##Name();                                            \
    class Name##_GenericIf_;

#define ZOV_ENUMERATION(Name, TABLE) ZOV_ENUMERATION_MEMBERS(, Name, TABLE)
#define ZOV_NESTED_ENUMERATION(Name, TABLE) ZOV_ENUMERATION_MEMBERS(static, Name, TABLE)

#define ZOV_ENUMERATION_INFO(ns, Owner, Name, TABLE, fieldBits_)                               \
    template <>                                                                                \
    struct detail::EnumInfo<Owner Name> {                                                      \
        using Enum = Owner Name;                                                               \
        static constexpr const char* fullName = #ns "::" #Owner #Name;                         \
        static constexpr const char* shortName = #Name;                                        \
        static constexpr const char* numberError = #Owner #Name;                               \
        static constexpr const char* nameError = #Name;                                        \
        static constexpr const char* fallback = #Owner #Name "(%d)";                           \
        static constexpr unsigned fieldBits = fieldBits_;                                      \
        static constexpr bool nested = sizeof(#Owner) > 1;                                     \
        static constexpr EnumEntry<Enum> entries[] = {TABLE(ZOV_ENUMERATOR_ENTRY)};            \
        static ::Qim::QimType* typeObject() { return Owner _fwkType_##Name(); }                \
    };                                                                                         \
    /* The enumerator's name, or "<Owner::Name>(%d)" for a number that is none. */              \
    inline ::Qim::String8 stringValue(Owner Name value) { return detail::enumName(value); }
