// SPDX-License-Identifier: MIT
// The framework members of every class type: see detail/FrameworkMembers.h.
#pragma once

#include <ZovIvidov/detail/FrameworkMembers.h>
