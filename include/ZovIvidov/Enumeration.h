// SPDX-License-Identifier: MIT
// Enumerations declared from a table of their enumerators: see
// detail/EnumDeclaration.h.
#pragma once

#include <ZovIvidov/detail/EnumDeclaration.h>
#include <ZovIvidov/detail/EnumTraits.h>
