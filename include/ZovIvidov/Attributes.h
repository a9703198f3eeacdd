// SPDX-License-Identifier: MIT
// The attribute tables of the types: their rows (what each kind of row
// gives is listed at the top of detail/Rows.h), descriptors and layout checks.
#pragma once

#include <ZovIvidov/detail/Descriptors.h>
#include <ZovIvidov/detail/LayoutCheck.h>
#include <ZovIvidov/detail/Rows.h>
