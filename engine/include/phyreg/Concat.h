// SPDX-License-Identifier: MIT
// Strings joined by appending: g++ 12 at -O3 reports a false -Wrestrict
// overlap in `"literal" + std::string`, so the tool never writes that.
#pragma once

#include <phyreg/Export.h>  // the language the headers need

#include <string>
#include <string_view>

namespace phyreg {

template <class... Parts>
std::string concat(const Parts&... parts) {
    std::string out;
    out.reserve((std::string_view(parts).size() + ...));
    (out.append(std::string_view(parts)), ...);
    return out;
}

}  // namespace phyreg
