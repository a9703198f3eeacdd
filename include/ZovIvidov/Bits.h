// The bounded and fixed-width numbers that the PHY model's fields hold, by
// the names the register tables use (U1 .. U5, U8, U16, U32, S16), and the
// bit fields of a register word (detail/BitField.h).
#pragma once

#include <ZovIvidov/detail/BitField.h>

#include <Qim/Bounded.h>
#include <Qim/Types.h>

namespace ZovIvidov {

using ::Qim::U1;
using ::Qim::U2;
using ::Qim::U3;
using ::Qim::U5;
using ::Qim::U8;
using ::Qim::U16;
using ::Qim::U32;
using ::Qim::S16;

}  // namespace ZovIvidov
