// Members of every class type that belong to the type framework: its type
// object (one per process, created on first use, never destroyed) and the
// library's internal wrapper and type-object classes.
#pragma once

#include <ZovIvidov/Export.h>

namespace Qim {
class QimType;
}

#define ZOV_FWK_MEMBERS(Self)                      \
    class GenericIf_;                              \
    class _Type;                                   \
    ZOV_API static ::Qim::QimType* _fwkType();     \
    ZOV_API ::Qim::QimType* fwkType() const;
