// SPDX-License-Identifier: MIT
// The framework's fixed-width integer names.
#pragma once

#include <Qim/Export.h>  // the language the headers need

#include <cstdint>

namespace Qim {

using U8 = std::uint8_t;
using U16 = std::uint16_t;
using U32 = std::uint32_t;
using U64 = std::uint64_t;
using S16 = std::int16_t;
using S32 = std::int32_t;
using S64 = std::int64_t;

// The number of an attribute within its type (ids from 2 up are the type's own).
using AttributeId = S32;

}  // namespace Qim
