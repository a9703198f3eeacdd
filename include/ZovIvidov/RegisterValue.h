// SPDX-License-Identifier: MIT
// What a register value type is built from: the register word
// (detail/RegisterWord.h), the numbers of its fields, its layout as data
// (Layout.h) and its text functions.
#pragma once

#include <ZovIvidov/Bits.h>
#include <ZovIvidov/Enumeration.h>
#include <ZovIvidov/Layout.h>
#include <ZovIvidov/Strep.h>
#include <ZovIvidov/detail/RegisterWord.h>
