// Unit ZodErudadIzeve: the chip constants and the port identifier.  Its
// initialiser runs first at load.
#include "registration/UnitMacros.h"
#include "registration/Units.h"

ZOV_UNIT_BEGIN(qimInitZodErudadIzeve)
ZOV_UNIT_END(ZOV_UNIT_ZOD_ERUDAD_IZEVE, qimInitZodErudadIzeve, "ZodErudadIzeve", 1000)
