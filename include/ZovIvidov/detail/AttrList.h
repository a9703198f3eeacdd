// SPDX-License-Identifier: MIT
// Lists of attribute descriptors, and the few operations on them the
// generic templates use: concatenation, filtering by a predicate, the
// position of a row.
#pragma once

#include <ZovIvidov/Export.h>  // the language the headers need

#include <cstddef>
#include <type_traits>

namespace ZovIvidov::detail {

template <class... A>
struct AttrList {
    static constexpr std::size_t size = sizeof...(A);
};

// The tables expand to `void, Attr::a, Attr::b...`; this drops the void.
template <class Void, class... A>
using AttrListOf = AttrList<A...>;

template <class... L>
struct Concat;
template <class... A>
struct Concat<AttrList<A...>> {
    using type = AttrList<A...>;
};
template <class... A, class... B, class... Rest>
struct Concat<AttrList<A...>, AttrList<B...>, Rest...> : Concat<AttrList<A..., B...>, Rest...> {};

// The rows of a list that Keep<row> selects, in list order.
template <template <class> class Keep, class L>
struct Filter;
template <template <class> class Keep, class... A>
struct Filter<Keep, AttrList<A...>> : Concat<AttrList<>, std::conditional_t<Keep<A>::value, AttrList<A>, AttrList<>>...> {};

// The position of row R in the list (the list's size if it is not there).
template <class R, class... A>
constexpr std::size_t indexOf(AttrList<A...>) noexcept {
    constexpr bool same[] = {false, std::is_same_v<R, A>...};
    for (std::size_t i = 1; i < sizeof same; ++i)
        if (same[i]) return i - 1;
    return sizeof...(A);
}

}  // namespace ZovIvidov::detail
