// SPDX-License-Identifier: MIT
// Building a value from a generic list of its constructor arguments: the
// class types' list factories.
#pragma once

#include "generic/Wrapper.h"

#include <tuple>

namespace ZovIvidov {

// Builds a T from a generic list of its constructor arguments, front to
// back: each element's presence and type in turn, then surplus elements,
// then T's own range check.
template <class T, class W>
::Qim::Ptr<::Qim::GenericIf> listConstructed(const ::Qim::Ptr<const ::Qim::GenericIf>& args) {
    ::Qim::GenericIf::List elements = listArgument(args);
    if (elements.empty()) return W::GenericIf_Is(T(), false);
    auto take = [&elements](auto d) {
        using D = decltype(d);
        if (elements.empty() || !elements.front()) ::Qim::GenericIf::throwTypeException(D::name);
        return heldBy<typename D::Type>(*elements.popFront());
    };
    return [&]<class... D>(detail::AttrList<D...>) {
        std::tuple<typename D::Type...> values{take(D{})...};  // braces: in order
        if (!elements.empty()) ::Qim::GenericIf::throwUnknownArgException(shortNameOf<T>());
        return W::GenericIf_Is(std::make_from_tuple<T>(values), false);
    }(detail::ConstructorArguments<T>{});
}

}  // namespace ZovIvidov
