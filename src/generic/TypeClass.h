// SPDX-License-Identifier: MIT
// The type-object classes, written once: TypeObject<T, W> is a framework
// type descriptor carrying T's short name whose factories make wrappers of
// class W.  T::_Type and the enumerations' type classes are thin
// instantiations.
#pragma once

#include "generic/ListConstruction.h"
#include "generic/Wrapper.h"

namespace ZovIvidov {

template <class T, class W>
class TypeObject : public ::Qim::QimType {
public:
    // The short name, no outer or base type, no flags.
    TypeObject() : QimType(::Qim::Name(shortNameOf<T>()), nullptr, nullptr, QimTypeFlags{}) {}

    // Around a copy of the value at `value`, or of the default for null.
    // The address is not checked: it must be a T's.
    ZOV_HOT ::Qim::Ptr<::Qim::GenericIf> genericIf(const void* value, bool isConst) const override {
        if (value != nullptr) return W::GenericIf_Is(*static_cast<const T*>(value), isConst);
        return W::GenericIf_Is(T(), isConst);
    }

    // From the value's text; a parse error passes on and nothing is made.
    ::Qim::Ptr<::Qim::GenericIf> genericIf(const ::Qim::String8& text, bool isConst) const override {
        return W::GenericIf_Is(::Qim::strepToValue<T>(text, static_cast<T*>(nullptr)), isConst);
    }

    using QimType::genericIf;
};

// A class type also makes wrappers from a generic list of its constructor
// arguments; the const flag given plays no part.
template <class T, class W>
class ClassTypeObject : public TypeObject<T, W> {
public:
    ::Qim::Ptr<::Qim::GenericIf> genericIf(const ::Qim::GenericIf* args, bool) const override {
        return listConstructed<T, W>(::Qim::Ptr<const ::Qim::GenericIf>(args));
    }

    using TypeObject<T, W>::genericIf;
};

}  // namespace ZovIvidov
