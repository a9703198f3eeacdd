// Unit ZodErudadIzeve: the chip constants and the port identifier, its rows
// of Types.def.  Its initialiser runs first at load.
#include "registration/UnitFamily.h"

#define ZOV_THIS_UNIT_ZodErudadIzeve ~, 1

ZOV_UNIT_BEGIN(qimInitZodErudadIzeve)

#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_IN_UNIT(unit, ZOV_FAMILY, scope, name, kind, entry)
#include <ZovIvidov/Types.def>

namespace {
const ::ZovIvidov::UnitType unitTypes[] = {
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_IN_UNIT(unit, ZOV_UNIT_ENTRY, scope, name)
#include <ZovIvidov/Types.def>
};
}  // namespace

ZOV_UNIT_END(qimInitZodErudadIzeve, "ZodErudadIzeve", 1000)
