// Unit HalAlaska: the 23 types of the PHY model, its rows of Types.def.  Its
// initialiser runs after that of ZodErudadIzeve.
#include "registration/UnitFamily.h"

#define ZOV_THIS_UNIT_HalAlaska ~, 1

ZOV_UNIT_BEGIN(qimInitHalAlaska)

const char ZovIvidov::qimLoadAnchor = 0;

#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_IN_UNIT(unit, ZOV_FAMILY, scope, name, kind, entry)
#include <ZovIvidov/Types.def>

namespace {
const ::ZovIvidov::UnitType unitTypes[] = {
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_IN_UNIT(unit, ZOV_UNIT_ENTRY, scope, name)
#include <ZovIvidov/Types.def>
};
}  // namespace

ZOV_UNIT_END(qimInitHalAlaska, "ZovIvidov", 1001)
