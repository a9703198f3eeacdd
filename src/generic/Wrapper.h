// SPDX-License-Identifier: MIT
// The generic wrapper of every type, written once: ValueWrapper<T, Self>
// holds a private copy of one value and answers the framework's generic
// questions about it from T's attribute table.  The named wrapper classes
// (CopperControl::GenericIf_, LedBlinkRate_GenericIf_, ...) are thin
// instantiations.
#pragma once

#include "generic/MadeOnce.h"
#include "generic/TypeAccess.h"

#include <ZovIvidov/Strep.h>

#include <Qim/Builtin.h>
#include <Qim/GenericIf.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <tuple>
#include <type_traits>

// A function on the path of every boxed value or generic read starts on a
// cache line of its own, so that its speed does not move with where an
// unrelated change of the library happens to put it.
#define ZOV_HOT [[gnu::aligned(64)]]

namespace ZovIvidov {

template <class T>
constexpr bool hasGenericEquality = requires { T::qimGenericEquality; };

template <class A, class T>
constexpr bool isWritable = requires(T& o, const typename A::Type& v) { A::write(o, v); };

template <class A>
constexpr bool isMethod = A::kind == detail::AttrKind::computed || A::kind == detail::AttrKind::setter;

// Methods without a result change the value (update, the setters); a const
// wrapper refuses them as it refuses writes.
template <class A>
constexpr bool isModifyingMethod = A::kind == detail::AttrKind::setter || std::is_void_v<typename A::Type>;

inline constexpr const char* constMessage = "attempting to modify a const instance";
inline constexpr const char* listTypeName = "Qim::GenericIf::List_";

// What the type object of V makes of a copy of `value`; the framework's
// builtin and bounded types make theirs without the virtual call, inline
// when the thread keeps one for reuse.
template <class V>
constexpr bool isFrameworkValue = !(std::is_void_v<V> || isLibraryClass<V> || std::is_enum_v<V>);

template <class V>
::Qim::Ptr<::Qim::GenericIf> wrapped(const V& value, bool isConst) {
    if constexpr (!isFrameworkValue<V>) return typeObjectOf<V>()->genericIf(static_cast<const void*>(&value), isConst);
    else return ::Qim::BuiltinValue<V>::made(value, isConst);
}

// The value a wrapper holds, if it holds a V; its own type error otherwise.
// The type object is held once (made at the first use, see MadeOnce.h), so
// that a write does not count a reference to it (nor fetch it) each time.
template <class V>
const V& heldBy(const ::Qim::GenericIf& wrapper) {
    using Held = ::Qim::Ptr<const ::Qim::QimType>;
    static constinit std::atomic<const Held*> kept{nullptr};
    return *static_cast<const V*>(wrapper.voidPtrIs(madeOnce(kept, [] { return new Held(typeObjectOf<V>()); })));
}

// A private copy of the elements of a generic list argument.
inline ::Qim::GenericIf::List listArgument(const ::Qim::Ptr<const ::Qim::GenericIf>& arg) {
    if (!arg || dynamic_cast<const ::Qim::GenericIf::List_*>(arg.ptr()) == nullptr)
        ::Qim::GenericIf::throwTypeException(listTypeName);
    return *static_cast<const ::Qim::GenericIf::List*>(arg->voidPtrIs(::Qim::GenericIf::List::_fwkType()));
}

// The position of the row with id K in a list, from 1; 0 if none has it.
template <int K, class... A>
constexpr std::size_t positionOfId(detail::AttrList<A...>) noexcept {
    constexpr int ids[] = {0, A::id...};
    for (std::size_t i = 1; i < sizeof ids / sizeof ids[0]; ++i)
        if (ids[i] == K) return i;
    return 0;
}

// The row with id K in a list, or void.
template <int K, class... A>
auto rowWithId(detail::AttrList<A...> list) {
    constexpr std::size_t at = positionOfId<K>(list);
    if constexpr (at == 0) return std::type_identity<void>{};
    else return std::type_identity<std::tuple_element_t<at - 1, std::tuple<A...>>>{};
}
template <int K, class L>
using RowWithId = typename decltype(rowWithId<K>(L{}))::type;

// The ids an attribute may have, one case each in a wrapper's jump; the
// cases are written inside ValueWrapper's members (they name T, value_,
// op, arg and newValue).
#define ZOV_ATTR_IDS(CASE)                                                                                \
    CASE(1) CASE(2) CASE(3) CASE(4) CASE(5) CASE(6) CASE(7) CASE(8) CASE(9) CASE(10) CASE(11) CASE(12)  \
    CASE(13) CASE(14) CASE(15) CASE(16) CASE(17) CASE(18) CASE(19) CASE(20) CASE(21) CASE(22) CASE(23)  \
    CASE(24) CASE(25) CASE(26) CASE(27) CASE(28) CASE(29) CASE(30) CASE(31) CASE(32) CASE(33) CASE(34)  \
    CASE(35) CASE(36) CASE(37) CASE(38) CASE(39) CASE(40) CASE(41) CASE(42) CASE(43) CASE(44) CASE(45)  \
    CASE(46) CASE(47) CASE(48) CASE(49) CASE(50) CASE(51) CASE(52) CASE(53) CASE(54) CASE(55) CASE(56)  \
    CASE(57) CASE(58) CASE(59) CASE(60) CASE(61) CASE(62) CASE(63)
inline constexpr int attrIdLimit = 63;
#define ZOV_SERVE_ID(K)                                                                                 \
    case K:                                                                                             \
        if constexpr (!std::is_void_v<RowWithId<K, typename T::Attributes>>)                            \
            return serveOne<RowWithId<K, typename T::Attributes>>(*this, op, arg, newValue);            \
        break;
#define ZOV_READ_KEPT_ID(K)                                                                             \
    case K:                                                                                             \
        if constexpr (readsKept<RowWithId<K, typename T::Attributes>>) {                                \
            using A = RowWithId<K, typename T::Attributes>;                                             \
            if (auto* kept = ::Qim::BuiltinValue<typename A::Type>::reused(A::get(value_), isConst()))   \
                return ::Qim::Ptr<::Qim::GenericIf>::adopt(kept);                                       \
        }                                                                                               \
        break;

// A read of attribute A can take the wrapper the thread keeps: a data
// attribute of a framework number type (no row: no).
template <class A>
constexpr bool readsKept = [] {
    if constexpr (std::is_void_v<A>) return false;
    else if constexpr (isMethod<A>) return false;
    else return isFrameworkValue<typename A::Type> && std::is_trivially_destructible_v<typename A::Type>;
}();

template <class T, class Self>
class ValueWrapper : public ::Qim::GenericIf {
public:
    using Value = T;

    ValueWrapper(const T& value, bool isConst) : GenericIf(isConst), value_(value) {}

    // A new wrapper holding a copy of `value`, notifications on; the
    // returned pointer holds the only reference.
    static ::Qim::Ptr<Self> GenericIf_Is(const T& value, bool isConst) { return wrapperMade<Self>(value, isConst); }

    const T& value() const noexcept { return value_; }
    // Replaces the held value; neither the const flag nor anything else is
    // checked.
    void valIs(const T& value) { value_ = value; }

    const ::Qim::QimType* type() const override { return typeObjectOf<T>(); }

    void* voidPtrIs(const ::Qim::Ptr<const ::Qim::QimType>& type) const override {
        if (type.ptr() != typeObjectOf<T>()) throwTypeException(shortNameOf<T>());
        return const_cast<T*>(&value_);
    }

    ::Qim::String8 strRep() const override { return valueToStrep(value_); }

    ::Qim::Ptr<::Qim::GenericIf> clone() override { return GenericIf_Is(value_, isConst()); }
    using GenericIf::clone;

    void qimDoZombieReactors(bool marked) override {
        if (marked != qimMarkedForDeletion()) qimMarkedForDeletionIs(marked);
    }

    ::Qim::AttributeId attributeId(::Qim::String8 name) const override {
        if constexpr (std::is_enum_v<T>) {
            if (name == "value") return 1;
        } else {
            if (const ::Qim::QimAttr* attr = type()->attrSet().attr(name.view())) return attr->id();
        }
        return GenericIf::attributeId(name);
    }

    ZOV_HOT ::Qim::Ptr<::Qim::GenericIf> attributeOp(const AttributeOp& op,
                                                     const ::Qim::Ptr<const ::Qim::GenericIf>& arg,
                                                     const ::Qim::Ptr<::Qim::GenericIf>& newValue) override {
        if constexpr (std::is_enum_v<T>) {
            // The one attribute of an enumeration is the value itself.
            if (op.attrId == 1) return GenericIf_Is(value_, false);
            throwUnknownAttrException(shortNameOf<T>());
        } else {
            // The common case first, without a call: a read of a number
            // into the wrapper the thread keeps.  All else, one call.
            if (op.opId == AttributeOp::readOp && !arg) [[likely]] {
                switch (op.attrId) {
                    ZOV_ATTR_IDS(ZOV_READ_KEPT_ID)
                    default:
                        break;
                }
            }
            return served(op, arg, newValue);
        }
    }

protected:
    // The last release keeps the wrapper for the next of its class, or
    // destroys it as the default does, through the final class's own
    // destructor rather than a second virtual call.
    ZOV_HOT void onZeroReferences() const noexcept override {
        wrapperReleased<Self, T>(static_cast<const Self*>(this));
    }

private:
    // An attribute's own operation, found by one indexed jump (no attribute
    // has id 0, the equality test's); all else apart.
    [[gnu::noinline]] ZOV_HOT ::Qim::Ptr<::Qim::GenericIf> served(const AttributeOp& op,
                                                                  const ::Qim::Ptr<const ::Qim::GenericIf>& arg,
                                                                  const ::Qim::Ptr<::Qim::GenericIf>& newValue) {
        static_assert([]<class... A>(detail::AttrList<A...>) {
            return ((A::id > 0 && A::id <= attrIdLimit) && ...);
        }(typename T::Attributes{}), "attribute ids run from 1 to attrIdLimit (0 is the equality test's)");
        switch (op.attrId) {
            ZOV_ATTR_IDS(ZOV_SERVE_ID)
            default:
                break;
        }
        return operated(op, arg, newValue);
    }

    // What no attribute serves, in order: the const refusal (an attribute's
    // own refusal too), the equality test, the unknown attribute.
    [[gnu::noinline]] ::Qim::Ptr<::Qim::GenericIf> operated(const AttributeOp& op,
                                                            const ::Qim::Ptr<const ::Qim::GenericIf>& arg,
                                                            const ::Qim::Ptr<::Qim::GenericIf>& newValue) {
        if (op.modifying() && isConst()) throwConstException(constMessage);
        if (op.attrId == 0 && op.opId == AttributeOp::equalOp) {
            if constexpr (hasGenericEquality<T>) return equalTo(arg);
        }
        return GenericIf::attributeOp(op, arg, newValue);
    }

    template <class A>
    [[gnu::always_inline]] static ::Qim::Ptr<::Qim::GenericIf> serveOne(ValueWrapper& w, const AttributeOp& op,
                                                 const ::Qim::Ptr<const ::Qim::GenericIf>& arg,
                                                 const ::Qim::Ptr<::Qim::GenericIf>& newValue) {
        if constexpr (isMethod<A>) {
            if (op.modifying() && w.isConst()) return w.operated(op, arg, newValue);
            return w.call<A>(op, arg);
        } else {
            using V = typename A::Type;
            if (op.opId == AttributeOp::readOp && !arg) return wrapped<V>(A::get(w.value_), w.isConst());
            if (op.modifying() && w.isConst()) return w.operated(op, arg, newValue);
            if constexpr (isWritable<A, T>) {
                if (op.opId == AttributeOp::writeOp && !arg && newValue) {
                    A::write(w.value_, heldBy<V>(*newValue));
                    return nullptr;
                }
            }
            refused<A>(op, arg, newValue);
        }
    }

    // What an attribute refuses, in order: an index, a write of nothing, any
    // other operation.
    template <class A>
    [[noreturn, gnu::noinline]] static void refused(const AttributeOp& op, const ::Qim::Ptr<const ::Qim::GenericIf>& arg,
                                                    const ::Qim::Ptr<::Qim::GenericIf>& newValue) {
        if (arg) throwBadIndexAttrException(A::name);
        if constexpr (isWritable<A, T>) {
            if (op.opId == AttributeOp::writeOp && !newValue) throwTypeException(A::name);
        }
        throwOpNotSupportedException(A::name, op.opId, false);
    }

    // A method call takes its arguments as a generic list; all of them are
    // checked before the method runs, so a refused call changes nothing.
    template <class A>
    ::Qim::Ptr<::Qim::GenericIf> call(const AttributeOp& op, const ::Qim::Ptr<const ::Qim::GenericIf>& arg) {
        if (op.opId != AttributeOp::readOp) throwOpNotSupportedException(A::name, op.opId, false);
        if constexpr (isModifyingMethod<A>) {
            if (isConst()) throwConstException(constMessage);
        }
        List elements = listArgument(arg);
        if constexpr (A::kind == detail::AttrKind::setter) {
            using P = typename A::ParamType;
            if (elements.empty() || !elements.front()) throwTypeException(A::paramName);
            const P parameter = heldBy<P>(*elements.popFront());
            if (!elements.empty()) throwUnknownArgException(A::name);
            A::call(value_, parameter);
            return nullptr;
        } else {
            if (!elements.empty()) throwUnknownArgException(A::name);
            using R = typename A::Type;
            if constexpr (std::is_void_v<R>) {
                A::call(value_);
                return nullptr;
            } else {
                return wrapped<R>(A::call(value_), isConst());
            }
        }
    }

    ::Qim::Ptr<::Qim::GenericIf> equalTo(const ::Qim::Ptr<const ::Qim::GenericIf>& arg) const {
        if (!arg) throwTypeException("qimOpArg");
        const bool equal = value_ == heldBy<T>(*arg);
        return wrapped<bool>(equal, isConst());
    }

    T value_;
};

}  // namespace ZovIvidov
