// SPDX-License-Identifier: MIT
// Members of every class type that belong to the type framework: its type
// object (one per process, created on first use, never destroyed) and the
// library's internal wrapper and type-object classes; and the symbol that
// makes every program using the headers load the library.
#pragma once

#include <ZovIvidov/Export.h>

namespace Qim {
class QimType;
}

namespace ZovIvidov {

// Every translation unit that includes the library's headers refers to this
// symbol, so a program that only uses inline parts still links the library,
// and loading registers its types with the framework.  A program that
// loads the library itself with dlopen defines ZOV_NO_LOAD_ANCHOR.
ZOV_API extern const char qimLoadAnchor;

#ifndef ZOV_NO_LOAD_ANCHOR
namespace {
[[gnu::used]] const char* const qimLoadAnchorUse = &qimLoadAnchor;
}  // namespace
#endif

}  // namespace ZovIvidov

#define ZOV_FWK_MEMBERS(Self)                      \
    class GenericIf_;                              \
    class _Type;                                   \
    ZOV_API static ::Qim::QimType* _fwkType();     \
    ZOV_API ::Qim::QimType* fwkType() const;
