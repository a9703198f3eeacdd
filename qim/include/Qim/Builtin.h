// SPDX-License-Identifier: MIT
// Type objects of the framework's builtin value types, one per type for the
// whole process, registered at load:
//
//   Builtin<T>::_fwkType()  short name  full name
//   bool                    "bool"      "Qim::bool"
//   U8 (unsigned char)      "U8"        "Qim::U8"
//   U16                     "U16"       "Qim::U16"
//   U32                     "U32"       "Qim::U32"
//   S16                     "S16"       "Qim::S16"
//   String8                 "String8"   "Qim::String8"
//   void* (raw pointer)     "RawPtr"    "Qim::RawPtr"   also the no-result type
//
// and, declared with their types, the bounded family's U1::_fwkType() ..
// U15::_fwkType() ("U1" .. "U7", "U9" .. "U15"; "Qim::U1" ..., see
// Bounded.h) and GenericIf::List::_fwkType() ("List", "Qim::GenericIf::List").
//
// Their factories (Builtin<T>::GenericIf_Is and U1::GenericIf_Is ... make
// the same wrappers as the first, without the virtual call):
//   genericIf(const void* p, bool isConst)   wraps a copy of *p (the type's
//       default, 0 / false / empty / null / no elements, when p is null);
//       the List type makes a GenericIf::List_;
//   genericIf(const String8& text, bool)     reads the whole text with the
//       primitives of Qim/Strep.h: "True"/"False", a decimal or 0x number,
//       a quoted string.  A number outside the type raises RangeException
//       "<short name>::value < <min> or > <max> not allowed" ("U8::value < 0
//       or > 0xff not allowed", "S16::value < -0x8000 or > 0x7fff not
//       allowed"; the bounded types use their own messages); text left over
//       raises "junk at column <consumed> deserializing <text>".  RawPtr and
//       List have no text form: the base's TypeException with the short name.
//   genericIf(const GenericIf*, bool)        the base's (TypeException
//       "Qim::GenericIf::List_").
// The wrappers' strRep: valueToStrep of the number or boolean (the bounded types by
// their number, S16 with a '-' when negative), a String8 between
// apostrophes with '\' and '\'' escaped by a backslash, a raw pointer by
// valueToStrepOfRawPtr.  Their voidPtrIs accepts only their own type object.
#pragma once

#include <Qim/Bounded.h>
#include <Qim/Export.h>
#include <Qim/GenericIf.h>
#include <Qim/QimType.h>
#include <Qim/String8.h>
#include <Qim/Types.h>

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace Qim {

// The names of a builtin or bounded type's object: "Qim::U32" and "U32".
template <class T>
constexpr const char* builtinFullName() noexcept {
    if constexpr (std::is_same_v<T, bool>) return "Qim::bool";
    else if constexpr (std::is_same_v<T, U8>) return "Qim::U8";
    else if constexpr (std::is_same_v<T, U16>) return "Qim::U16";
    else if constexpr (std::is_same_v<T, U32>) return "Qim::U32";
    else if constexpr (std::is_same_v<T, S16>) return "Qim::S16";
    else if constexpr (std::is_same_v<T, String8>) return "Qim::String8";
    else if constexpr (std::is_same_v<T, void*>) return "Qim::RawPtr";
    else {
        static_assert(isBounded<T>, "a builtin or bounded type");
        return T::fullName();
    }
}
template <class T>
constexpr const char* builtinShortName() noexcept {
    return builtinFullName<T>() + 5;  // after "Qim::"
}

template <class T>
class Builtin {
public:
    static QimType* _fwkType();
    // The wrapper _fwkType()->genericIf(&value, isConst) makes, made without
    // the virtual call, for callers that know the type.
    static Ptr<GenericIf> GenericIf_Is(const T& value, bool isConst);
};

// The class with a builtin's or bounded type's _fwkType() and GenericIf_Is:
// Builtin<T>, or the bounded type itself.
template <class T>
using BuiltinHolder = std::conditional_t<isBounded<T>, T, Builtin<T>>;

template <> QIM_API QimType* Builtin<bool>::_fwkType();
template <> QIM_API QimType* Builtin<U8>::_fwkType();
template <> QIM_API QimType* Builtin<U16>::_fwkType();
template <> QIM_API QimType* Builtin<U32>::_fwkType();
template <> QIM_API QimType* Builtin<S16>::_fwkType();
template <> QIM_API QimType* Builtin<String8>::_fwkType();
template <> QIM_API QimType* Builtin<void*>::_fwkType();
template <> QIM_API Ptr<GenericIf> Builtin<bool>::GenericIf_Is(const bool&, bool);
template <> QIM_API Ptr<GenericIf> Builtin<U8>::GenericIf_Is(const U8&, bool);
template <> QIM_API Ptr<GenericIf> Builtin<U16>::GenericIf_Is(const U16&, bool);
template <> QIM_API Ptr<GenericIf> Builtin<U32>::GenericIf_Is(const U32&, bool);
template <> QIM_API Ptr<GenericIf> Builtin<S16>::GenericIf_Is(const S16&, bool);
template <> QIM_API Ptr<GenericIf> Builtin<String8>::GenericIf_Is(const String8&, bool);
template <> QIM_API Ptr<GenericIf> Builtin<void*>::GenericIf_Is(void* const&, bool);

// The position of a builtin or bounded type in builtinWrapperClasses.
template <class T>
constexpr std::size_t builtinIndex() noexcept {
    if constexpr (std::is_same_v<T, bool>) return 0;
    else if constexpr (std::is_same_v<T, U8>) return 1;
    else if constexpr (std::is_same_v<T, U16>) return 2;
    else if constexpr (std::is_same_v<T, U32>) return 3;
    else if constexpr (std::is_same_v<T, S16>) return 4;
    else if constexpr (std::is_same_v<T, String8>) return 5;
    else if constexpr (std::is_same_v<T, void*>) return 6;
    else {
        static_assert(isBounded<T>, "a builtin or bounded type");
        return 6 + T::bits - (T::bits > 8 ? 1 : 0);
    }
}
inline constexpr std::size_t builtinTypeCount = 21;

// The class of each builtin wrapper as libqim knows it, by builtinIndex:
// what a wrapper kept for reuse is recognised by (Qim/GenericIf.h).
QIM_API extern const std::type_info* const builtinWrapperClasses[builtinTypeCount];

// The wrapper of one builtin or bounded value, libqim's.  Declared here so
// that code that knows the type can make one inline: made() takes the
// wrapper the thread keeps for reuse without a call into libqim, and
// otherwise asks libqim's factory.  Only libqim makes one any other way.
template <class T>
class BuiltinValue final : public GenericIf {
public:
    // What GenericIf_Is(value, isConst) of the type makes; a number is
    // taken by value, so that the kept path keeps it in a register.
    using Arg = std::conditional_t<std::is_trivially_copyable_v<T>, T, const T&>;
    static Ptr<GenericIf> made(Arg value, bool isConst) {
        if constexpr (std::is_trivially_destructible_v<T>) {
            if (BuiltinValue* wrapper = reused(value, isConst)) return Ptr<GenericIf>::adopt(wrapper);
        }
        return madeElsewhere(value, isConst);
    }
    // The wrapper the thread keeps for reuse, made again holding `value`
    // (its one reference for the caller to adopt), or null: made() without
    // the call.
    static BuiltinValue* reused(Arg value, bool isConst) noexcept
        requires std::is_trivially_destructible_v<T>
    {
        BuiltinValue* const wrapper = reusedWrapper<BuiltinValue>(isConst, *builtinWrapperClasses[builtinIndex<T>()]);
        if (wrapper != nullptr) wrapper->valIs(value);
        return wrapper;
    }

    const QimType* type() const override;
    void* voidPtrIs(const Ptr<const QimType>& type) const override;
    String8 strRep() const override;
    Ptr<GenericIf> clone() override;
    using GenericIf::clone;

protected:
    // The default release, with the destructor called directly, unless the
    // wrapper is kept for reuse.
    void onZeroReferences() const noexcept override;

private:
    friend class GenericIf;   // the factory and release every wrapper shares
    friend class Builtin<T>;  // libqim's factories
    friend T;                 // a bounded type's (ignored for the others)

    BuiltinValue(const T& value, bool isConst) : GenericIf(isConst), value_(value) {}
    void valIs(const T& value) { value_ = value; }
    // libqim's factory, behind GenericIf_Is and the type object's.
    static Ptr<GenericIf> madeNew(const T& value, bool isConst);
    // The type object's factory, out of the caller's way: its value need
    // not be in memory otherwise.  Through the type object, not
    // GenericIf_Is, so that a library that makes its results here binds one
    // symbol fewer at load for each builtin.
    [[gnu::noinline]] static Ptr<GenericIf> madeElsewhere(Arg value, bool isConst) {
        return BuiltinHolder<T>::_fwkType()->genericIf(static_cast<const void*>(&value), isConst);
    }

    T value_;
};

}  // namespace Qim
