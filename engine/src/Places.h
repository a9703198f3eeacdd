// SPDX-License-Identifier: MIT
// The pieces of reading a place that a NAME (Target.h) and a model file's
// place (Place.h) share: each refusal names the text it was read from.
#pragma once

#include <phyreg/Place.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace phyreg::places {

// `place`, or Refused for one out of range, naming `name`.
Place checked(const Place& place, std::string_view name);
// One number of a place, a WORD; `what` says which ("page", "register").
std::uint32_t number(std::string_view part, std::string_view what, std::string_view name);
// DEV.REG, the dot at `dot`.
Place clause45(std::string_view name, std::size_t dot);

}  // namespace phyreg::places
