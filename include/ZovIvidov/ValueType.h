// SPDX-License-Identifier: MIT
// What a class type of the PHY model other than a register is built from:
// the value class (detail/ValueClass.h), the numbers of its attributes and
// its text functions.
#pragma once

#include <ZovIvidov/Bits.h>
#include <ZovIvidov/Strep.h>
#include <ZovIvidov/detail/ValueClass.h>
