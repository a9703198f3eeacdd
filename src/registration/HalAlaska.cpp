// Unit HalAlaska: the 23 types of the PHY model.
#include "registration/UnitMacros.h"
#include "registration/Units.h"

void qimInitHalAlaska();

namespace {

template <class T>
::Qim::QimType* typeSlot = nullptr;  // each type's object, null until first use

constexpr void (*unitRoutine)() = &qimInitHalAlaska;

}  // namespace

namespace ZovIvidov {

const char qimLoadAnchor = 0;

class CopperStatus1::Speed_GenericIf_ final : public ValueWrapper<Speed, Speed_GenericIf_> {
public:
    using ValueWrapper::ValueWrapper;
};
class QsgmiiSpecificStatus::Speed_GenericIf_ final : public ValueWrapper<Speed, Speed_GenericIf_> {
public:
    using ValueWrapper::ValueWrapper;
};
class LedBlinkRate_GenericIf_ final : public ValueWrapper<LedBlinkRate, LedBlinkRate_GenericIf_> {
public:
    using ValueWrapper::ValueWrapper;
};

class CopperStatus1_Speed__Type final : public TypeObject<CopperStatus1::Speed, CopperStatus1::Speed_GenericIf_> {};
class QsgmiiSpecificStatus_Speed__Type final
    : public TypeObject<QsgmiiSpecificStatus::Speed, QsgmiiSpecificStatus::Speed_GenericIf_> {};
class LedBlinkRate__Type final : public TypeObject<LedBlinkRate, LedBlinkRate_GenericIf_> {};

::Qim::QimType* CopperStatus1::_fwkType_Speed() {
    return unitTypeObject<CopperStatus1_Speed__Type>(typeSlot<Speed>, unitRoutine);
}
::Qim::QimType* QsgmiiSpecificStatus::_fwkType_Speed() {
    return unitTypeObject<QsgmiiSpecificStatus_Speed__Type>(typeSlot<Speed>, unitRoutine);
}
::Qim::QimType* _fwkType_LedBlinkRate() { return unitTypeObject<LedBlinkRate__Type>(typeSlot<LedBlinkRate>, unitRoutine); }

}  // namespace ZovIvidov

ZOV_UNIT_HAL_ALASKA(ZOV_CLASS_TYPE)

namespace {

const ::ZovIvidov::UnitType unitTypes[] = {ZOV_UNIT_HAL_ALASKA(ZOV_UNIT_ENTRY)};
bool introspected = false;

// Runs at load, after the unit ZodErudadIzeve.
struct Registration {
    Registration() {
        ::ZovIvidov::registerUnit(unitTypes);
        qimInitHalAlaska();
    }
};
Registration registration __attribute__((init_priority(1001)));

}  // namespace

ZOV_HIDDEN void qimInitHalAlaska() { ::ZovIvidov::introspectUnit(introspected, "ZovIvidov", unitTypes); }
