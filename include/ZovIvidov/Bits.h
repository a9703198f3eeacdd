// SPDX-License-Identifier: MIT
// The bounded and fixed-width numbers that the PHY model's fields hold, by
// the names the register tables use (U1 .. U16, U32, S16), and the
// bit fields of a register word (detail/BitField.h).
#pragma once

#include <ZovIvidov/detail/BitField.h>

#include <Qim/Bounded.h>
#include <Qim/Types.h>

namespace ZovIvidov {

#define ZOV_BOUNDED_NAME(N) using ::Qim::U##N;
QIM_BOUNDED_WIDTHS(ZOV_BOUNDED_NAME)
#undef ZOV_BOUNDED_NAME
using ::Qim::U8;
using ::Qim::U16;
using ::Qim::UBits;
using ::Qim::U32;
using ::Qim::S16;

}  // namespace ZovIvidov
