// SPDX-License-Identifier: MIT
// The parsing constructor of every class type comes with its value class:
// see detail/ValueClass.h.
#pragma once

#include <ZovIvidov/detail/ValueClass.h>
