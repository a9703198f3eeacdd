// SPDX-License-Identifier: MIT
// The builtin and bounded type objects and their wrappers: one template of
// each serves every builtin type.
#include <Qim/Builtin.h>
#include <Qim/Strep.h>

#include <concepts>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace Qim {

namespace {

using It = String8::IteratorConst;
using List = GenericIf::List;

// Leaves out bool, although it is an integral type: readOne then hands bool to its own
// sequenceToValue overload instead of reading a number and checking its range.
template <class T>
constexpr bool isNumber = isBounded<T> || (std::integral<T> && !std::is_same_v<T, bool>);
// False for the two types that cannot be read from text here. Both can still be written as text:
// void* through textOf, a List through its own wrapper.
template <class T>
constexpr bool hasText = !std::is_same_v<T, void*> && !std::is_same_v<T, List>;

template <class T>
constexpr const char* shortNameOf() {
    if constexpr (std::is_same_v<T, List>) return "List";
    else return builtinShortName<T>();
}

template <class T>
constexpr const char* fullNameOf() {
    if constexpr (std::is_same_v<T, List>) return "Qim::GenericIf::List";
    else return builtinFullName<T>();
}

template <class T>
QimType* typeObject();

template <class T>
String8 textOf(const T& value) {
    // A bounded value is unwrapped first, so it is written the way its plain integer is.
    if constexpr (isBounded<T>) return valueToStrep(value.value());
    else if constexpr (std::is_same_v<T, void*>) return valueToStrepOfRawPtr(value, typeid(void));
    else return valueToStrep(value);
}

template <class T>
[[noreturn]] void throwOutOfRange() {
    if constexpr (isBounded<T>) {
        throwRangeException(T::rangeMessage());
    } else {
        using Limits = std::numeric_limits<T>;
        // The minimum is negated in unsigned arithmetic, which cannot overflow. For S16, -32768
        // becomes 0x8000, so the message says "< -0x8000 or > 0x7fff"; for U8 it says "< 0 or >
        // 0xff".
        const String8 min = Limits::min() == 0 ? String8("0")
                                               : format("-0x%llx", 0ULL - static_cast<unsigned long long>(Limits::min()));
        throwRangeException(format("%s::value < %s or > 0x%llx not allowed", shortNameOf<T>(), min.charPtr(),
                                   static_cast<unsigned long long>(Limits::max())));
    }
}

// The plain integer a number type holds.
template <class T>
struct RawOf {
    using type = T;
};
template <unsigned Bits>
struct RawOf<Bounded<Bits>> {
    using type = typename Bounded<Bits>::Raw;
};

// Reads one value at `it` and leaves the cursor behind it; whether text may follow is for the
// caller to decide.
template <class T>
T readOne(It& it, const It& end) {
    if constexpr (isNumber<T>) {
        // Numbers are read in the wide type and checked before they are narrowed. A U8 text of
        // "300" therefore throws, where a direct cast would give 44. The null pointer carries no
        // data; its type picks the overload.
        const long long n = sequenceToValue(it, end, static_cast<long long*>(nullptr));
        using Raw = typename RawOf<T>::type;
        // The plain integers instantiated below have at most 32 bits, so their limits fit. A
        // 64-bit unsigned type would turn into -1 here, and every value would be refused.
        long long max = static_cast<long long>(std::numeric_limits<Raw>::max());
        // A bounded type is limited by its own maximum, not by what its raw integer can hold.
        if constexpr (isBounded<T>) max = T::max;
        constexpr long long min = static_cast<long long>(std::numeric_limits<Raw>::min());
        if (n < min || n > max) throwOutOfRange<T>();
        return T(static_cast<Raw>(n));
    } else {
        return sequenceToValue(it, end, static_cast<T*>(nullptr));
    }
}

template <class T>
Ptr<GenericIf> wrap(const T& value, bool isConst) {
    if constexpr (std::is_same_v<T, List>) return GenericIf::List_::List_Is(value, isConst);
    else return BuiltinHolder<T>::GenericIf_Is(value, isConst);
}

template <class T>
class BuiltinType final : public QimType {
public:
    BuiltinType() : QimType(Name(shortNameOf<T>()), nullptr, nullptr, QimTypeFlags{}) {}

    using QimType::genericIf;
    Ptr<GenericIf> genericIf(const void* value, bool isConst) const override {
        // A null address gives a value-initialised T, such as 0 for U32 or an empty String8. Any
        // other address must really point at a T, since the cast checks nothing.
        return wrap(value == nullptr ? T{} : *static_cast<const T*>(value), isConst);
    }
    Ptr<GenericIf> genericIf(const String8& text, bool isConst) const override {
        if constexpr (hasText<T>) {
            It it = text.begin();
            const It end = text.end();
            const T value = readOne<T>(it, end);
            // The value has to use up the whole text. Leftover characters are reported with the
            // place where reading stopped, and no wrapper is made.
            if (!(it == end)) throwJunk(it, text);
            return wrap(value, isConst);
        } else {
            return QimType::genericIf(text, isConst);
        }
    }
};

// Made, leaked and registered by the first call.
template <class T>
QimType* typeObject() {
    // A local static is initialised once even when threads race for it, so every call returns the
    // same address. The comparison in voidPtrIs depends on that.
    static QimType* const type = [] {
        QimType* made = new BuiltinType<T>;
        made->referencesLeak();
        // Registered under the full name, while the object itself carries the short one:
        // "Qim::GenericIf::List" against "List".
        QimType::typeNodeIs(made, Name(fullNameOf<T>()));
        return made;
    }();
    return type;
}

}  // namespace

template <class T>
const QimType* BuiltinValue<T>::type() const {
    return typeObject<T>();
}
template <class T>
void* BuiltinValue<T>::voidPtrIs(const Ptr<const QimType>& type) const {
    if (type.ptr() != typeObject<T>()) throwTypeException(shortNameOf<T>());
    return const_cast<T*>(&value_);
}
template <class T>
String8 BuiltinValue<T>::strRep() const {
    return textOf(value_);
}
template <class T>
Ptr<GenericIf> BuiltinValue<T>::clone() {
    return made(value_, isConst());
}
template <class T>
void BuiltinValue<T>::onZeroReferences() const noexcept {
    wrapperReleased<BuiltinValue, T>(this);
}
// The wrapper the thread keeps, made again, or a new one: every factory
// of a builtin ends here, the type object's included.
template <class T>
Ptr<GenericIf> BuiltinValue<T>::madeNew(const T& value, bool isConst) {
    if constexpr (std::is_trivially_destructible_v<T>) {
        if (BuiltinValue* kept = reused(value, isConst)) return Ptr<GenericIf>::adopt(kept);
    }
    return wrapperMade<BuiltinValue>(value, isConst);
}

// The members of each builtin and bounded type: its type object, its
// direct wrapper factory and its wrapper class.
#define QIM_BUILTIN_MEMBERS(Holder, T)                                                             \
    template <> QimType* Holder::_fwkType() { return typeObject<T>(); }                            \
    template <> Ptr<GenericIf> Holder::GenericIf_Is(T const& v, bool isConst) {                    \
        return BuiltinValue<T>::madeNew(v, isConst);                                               \
    }                                                                                              \
    template class BuiltinValue<T>;
QIM_BUILTIN_MEMBERS(Builtin<bool>, bool)
QIM_BUILTIN_MEMBERS(Builtin<U8>, U8)
QIM_BUILTIN_MEMBERS(Builtin<U16>, U16)
QIM_BUILTIN_MEMBERS(Builtin<U32>, U32)
QIM_BUILTIN_MEMBERS(Builtin<S16>, S16)
QIM_BUILTIN_MEMBERS(Builtin<String8>, String8)
QIM_BUILTIN_MEMBERS(Builtin<void*>, void*)
#define QIM_BOUNDED_BUILTIN_MEMBERS(N) QIM_BUILTIN_MEMBERS(Bounded<N>, Bounded<N>)
QIM_BOUNDED_WIDTHS(QIM_BOUNDED_BUILTIN_MEMBERS)
#undef QIM_BOUNDED_BUILTIN_MEMBERS
#undef QIM_BUILTIN_MEMBERS
QimType* GenericIf::List::_fwkType() { return typeObject<List>(); }

#define QIM_BOUNDED_CLASS(N) &typeid(BuiltinValue<Bounded<N>>),
constinit const std::type_info* const builtinWrapperClasses[builtinTypeCount] = {
    &typeid(BuiltinValue<bool>),   &typeid(BuiltinValue<U8>),     &typeid(BuiltinValue<U16>),
    &typeid(BuiltinValue<U32>),    &typeid(BuiltinValue<S16>),    &typeid(BuiltinValue<String8>),
    &typeid(BuiltinValue<void*>),  QIM_BOUNDED_WIDTHS(QIM_BOUNDED_CLASS)};
#undef QIM_BOUNDED_CLASS
static_assert(builtinIndex<void*>() + 1 == builtinIndex<U1>() && builtinIndex<U15>() + 1 == builtinTypeCount);

namespace {
// Every builtin is registered when libqim is loaded, so tools find them by
// name before anyone has asked for one.
[[maybe_unused]] const bool registeredAtLoad = [] {
    // Called for the side effect of registering. If another static initialiser has already asked
    // for a type, the call just returns the existing object.
    Builtin<bool>::_fwkType();
    Builtin<U8>::_fwkType();
    Builtin<U16>::_fwkType();
    Builtin<U32>::_fwkType();
    Builtin<S16>::_fwkType();
    Builtin<String8>::_fwkType();
    Builtin<void*>::_fwkType();
// Driven by the same width list as the definitions above, so the two cannot drift apart.
#define QIM_REGISTER_BOUNDED(N) Bounded<N>::_fwkType();
    QIM_BOUNDED_WIDTHS(QIM_REGISTER_BOUNDED)
#undef QIM_REGISTER_BOUNDED
    List::_fwkType();
    return true;
}();
}  // namespace

}  // namespace Qim
