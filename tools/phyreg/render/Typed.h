// SPDX-License-Identifier: MIT
// A result's value as JSON carries it: a number for the framework's
// integers and number-form types, true or false, an enumerator's bare name,
// a string's contents, and an object of the readable attributes of any
// other value with attributes (an address is {"page", "offset"}, the map an
// object of its entries); otherwise the library's text.  Null for no result.
#pragma once

#include "render/Document.h"
#include <phyreg/Generic.h>

#include <string_view>

namespace phyreg::cli {

// `text` is the result's own text (strRep).
Json typedValue(const Ptr<GenericIf>& result, std::string_view text);

}  // namespace phyreg::cli
