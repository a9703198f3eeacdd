// SPDX-License-Identifier: MIT
#include <ZovIvidov/Temperature.h>

namespace ZovIvidov {

// Only the low byte carries the reading; the sampling fields above it do not
// take part.
S16 Temperature::temperature() const noexcept { return static_cast<S16>(static_cast<int>(value() & 0xffu) - 25); }

bool Temperature::valid() const noexcept { return (value() & 0xffu) != 0; }

}  // namespace ZovIvidov
