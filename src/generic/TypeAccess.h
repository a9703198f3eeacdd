// SPDX-License-Identifier: MIT
// How the generic layer reaches a type (detail/TypeObjectOf.h), by the
// names it uses in namespace ZovIvidov.
#pragma once

#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>
#include <ZovIvidov/detail/TypeObjectOf.h>

namespace ZovIvidov {

using detail::fullNameOf;
using detail::isLibraryClass;
using detail::shortNameOf;
using detail::typeObjectOf;

}  // namespace ZovIvidov
