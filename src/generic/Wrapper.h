// SPDX-License-Identifier: MIT
// The generic wrapper of every type, written once: ValueWrapper<T, Self>
// holds a private copy of one value and answers the framework's generic
// questions about it from T's attribute table.  The named wrapper classes
// (CopperControl::GenericIf_, LedBlinkRate_GenericIf_, ...) are thin
// instantiations.
#pragma once

#include "generic/TypeAccess.h"

#include <ZovIvidov/Strep.h>

#include <Qim/Builtin.h>
#include <Qim/GenericIf.h>

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>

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
// builtin and bounded types make theirs without the virtual call.
template <class V>
::Qim::Ptr<::Qim::GenericIf> wrapped(const V& value, bool isConst) {
    if constexpr (requires { V::max; }) return V::GenericIf_Is(value, isConst);
    else if constexpr (std::is_void_v<V> || isLibraryClass<V> || std::is_enum_v<V>)
        return typeObjectOf<V>()->genericIf(static_cast<const void*>(&value), isConst);
    else return ::Qim::Builtin<V>::GenericIf_Is(value, isConst);
}

// The value a wrapper holds, if it holds a V; its own type error otherwise.
template <class V>
const V& heldBy(const ::Qim::GenericIf& wrapper) {
    return *static_cast<const V*>(wrapper.voidPtrIs(typeObjectOf<V>()));
}

// A private copy of the elements of a generic list argument.
inline ::Qim::GenericIf::List listArgument(const ::Qim::Ptr<const ::Qim::GenericIf>& arg) {
    if (!arg || dynamic_cast<const ::Qim::GenericIf::List_*>(arg.ptr()) == nullptr)
        ::Qim::GenericIf::throwTypeException(listTypeName);
    return *static_cast<const ::Qim::GenericIf::List*>(arg->voidPtrIs(::Qim::GenericIf::List::_fwkType()));
}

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

    ::Qim::Ptr<::Qim::GenericIf> attributeOp(const AttributeOp& op, const ::Qim::Ptr<const ::Qim::GenericIf>& arg,
                                             const ::Qim::Ptr<::Qim::GenericIf>& newValue) override {
        if constexpr (std::is_enum_v<T>) {
            // The one attribute of an enumeration is the value itself.
            if (op.attrId == 1) return GenericIf_Is(value_, false);
            throwUnknownAttrException(shortNameOf<T>());
        } else {
            // An attribute's own operation straight to its server (no
            // attribute has id 0, the equality test's); all else apart.
            if (!op.modifying() || !isConst()) {
                if (const Server server = serverOf(op.attrId)) return server(*this, op, arg, newValue);
            }
            return operated(op, arg, newValue);
        }
    }

protected:
    // The last release keeps the wrapper for the next of its class, or
    // destroys it as the default does, through the final class's own
    // destructor rather than a second virtual call.
    void onZeroReferences() const noexcept override { wrapperReleased<Self, T>(static_cast<const Self*>(this)); }

private:
    // Every operation in order: the const refusal, the equality test, the
    // attribute's server, the unknown attribute.
    [[gnu::noinline]] ::Qim::Ptr<::Qim::GenericIf> operated(const AttributeOp& op,
                                                            const ::Qim::Ptr<const ::Qim::GenericIf>& arg,
                                                            const ::Qim::Ptr<::Qim::GenericIf>& newValue) {
        if (op.modifying() && isConst()) throwConstException(constMessage);
        if (op.attrId == 0 && op.opId == AttributeOp::equalOp) {
            if constexpr (hasGenericEquality<T>) return equalTo(arg);
        }
        if (const Server server = serverOf(op.attrId)) return server(*this, op, arg, newValue);
        return GenericIf::attributeOp(op, arg, newValue);
    }

    // Plain functions rather than members: one indirect call, no adjustment.
    using Server = ::Qim::Ptr<::Qim::GenericIf> (*)(ValueWrapper&, const AttributeOp&,
                                                    const ::Qim::Ptr<const ::Qim::GenericIf>&,
                                                    const ::Qim::Ptr<::Qim::GenericIf>&);
    static constexpr int idLimit = []<class... A>(detail::AttrList<A...>) {
        int most = 0;
        ((most = A::id > most ? A::id : most), ...);
        return most;
    }(typename T::Attributes{});

    // The operations of each attribute by id, built at compile time: one
    // indexed load finds the attribute an operation names.
    static Server serverOf(::Qim::AttributeId id) noexcept {
        static_assert([]<class... A>(detail::AttrList<A...>) { return ((A::id > 0) && ...); }(typename T::Attributes{}),
                      "attribute id 0 is the equality test's");
        static constexpr auto servers = []<class... A>(detail::AttrList<A...>) {
            std::array<Server, idLimit + 1> table{};
            ((table[A::id] = &ValueWrapper::serveOne<A>), ...);
            return table;
        }(typename T::Attributes{});
        return id >= 0 && id <= idLimit ? servers[static_cast<std::size_t>(id)] : nullptr;
    }

    template <class A>
    static ::Qim::Ptr<::Qim::GenericIf> serveOne(ValueWrapper& w, const AttributeOp& op,
                                                 const ::Qim::Ptr<const ::Qim::GenericIf>& arg,
                                                 const ::Qim::Ptr<::Qim::GenericIf>& newValue) {
        if constexpr (isMethod<A>) {
            return w.call<A>(op, arg);
        } else {
            using V = typename A::Type;
            if (!arg) {
                if (op.opId == AttributeOp::readOp) return wrapped<V>(A::get(w.value_), w.isConst());
                if constexpr (isWritable<A, T>) {
                    if (op.opId == AttributeOp::writeOp && newValue) {
                        A::write(w.value_, heldBy<V>(*newValue));
                        return nullptr;
                    }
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
