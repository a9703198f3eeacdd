// Unit HalAlaska: the 23 types of the PHY model.  Its initialiser runs
// after that of ZodErudadIzeve.
#include "registration/UnitMacros.h"
#include "registration/Units.h"

ZOV_UNIT_BEGIN(qimInitHalAlaska)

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

ZOV_UNIT_END(ZOV_UNIT_HAL_ALASKA, qimInitHalAlaska, "ZovIvidov", 1001)
