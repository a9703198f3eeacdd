// Unit ZodErudadIzeve: the chip constants and the port identifier.
#include "registration/UnitMacros.h"
#include "registration/Units.h"

void qimInitZodErudadIzeve();

namespace {

template <class T>
::Qim::QimType* typeSlot = nullptr;  // each type's object, null until first use

constexpr void (*unitRoutine)() = &qimInitZodErudadIzeve;

}  // namespace

ZOV_UNIT_ZOD_ERUDAD_IZEVE(ZOV_CLASS_TYPE)

namespace {

const ::ZovIvidov::UnitType unitTypes[] = {ZOV_UNIT_ZOD_ERUDAD_IZEVE(ZOV_UNIT_ENTRY)};
bool introspected = false;

// Runs at load, before the unit HalAlaska.
struct Registration {
    Registration() {
        ::ZovIvidov::registerUnit(unitTypes);
        qimInitZodErudadIzeve();
    }
};
Registration registration __attribute__((init_priority(1000)));

}  // namespace

ZOV_HIDDEN void qimInitZodErudadIzeve() { ::ZovIvidov::introspectUnit(introspected, "ZodErudadIzeve", unitTypes); }
