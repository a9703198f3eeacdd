// Loaded by the load test with dlopen: it brings the library in and hands
// out the type objects its accessors return, by full name.
#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <cstring>

namespace {

struct Accessor {
    const char* fullName;
    Qim::QimType* (*get)();
};

using namespace ZovIvidov;
using namespace ZodErudadIzeve;

const Accessor accessors[] = {
    {"ZodErudadIzeve::Constants", &Constants::_fwkType},
    {"ZodErudadIzeve::PortId", &PortId::_fwkType},
    {"ZovIvidov::CopperStatus1::Speed", &CopperStatus1::_fwkType_Speed},
    {"ZovIvidov::QsgmiiSpecificStatus::Speed", &QsgmiiSpecificStatus::_fwkType_Speed},
    {"ZovIvidov::Address", &Address::_fwkType},
    {"ZovIvidov::LedBlinkRate", &_fwkType_LedBlinkRate},
    {"ZovIvidov::LedSetting", &LedSetting::_fwkType},
    {"ZovIvidov::HalConstants", &HalConstants::_fwkType},
    {"ZovIvidov::Clause22Address", &Clause22Address::_fwkType},
    {"ZovIvidov::AlaskaAddresses", &AlaskaAddresses::_fwkType},
    {"ZovIvidov::CopperInterruptMask", &CopperInterruptMask::_fwkType},
    {"ZovIvidov::MacStatus", &MacStatus::_fwkType},
    {"ZovIvidov::CopperStatus", &CopperStatus::_fwkType},
    {"ZovIvidov::MacSpecificControl2", &MacSpecificControl2::_fwkType},
    {"ZovIvidov::QsgmiiSpecificControl1", &QsgmiiSpecificControl1::_fwkType},
    {"ZovIvidov::Temperature", &Temperature::_fwkType},
    {"ZovIvidov::CopperControl", &CopperControl::_fwkType},
    {"ZovIvidov::Control1000BaseT", &Control1000BaseT::_fwkType},
    {"ZovIvidov::Status1000BaseT", &Status1000BaseT::_fwkType},
    {"ZovIvidov::CopperStatus1", &CopperStatus1::_fwkType},
    {"ZovIvidov::QsgmiiSpecificStatus", &QsgmiiSpecificStatus::_fwkType},
    {"ZovIvidov::PeerBaseAdv", &PeerBaseAdv::_fwkType},
    {"ZovIvidov::PeerNpAdv", &PeerNpAdv::_fwkType},
    {"ZovIvidov::QsgmiiGlobalControl1", &QsgmiiGlobalControl1::_fwkType},
    {"ZovIvidov::QsgmiiGlobalControl2", &QsgmiiGlobalControl2::_fwkType},
};

}  // namespace

// The accessor's object for a full name, or null for an unknown name.
extern "C" __attribute__((visibility("default"))) Qim::QimType* zovProbeAccessor(const char* fullName) {
    for (const Accessor& a : accessors)
        if (std::strcmp(a.fullName, fullName) == 0) return a.get();
    return nullptr;
}

// fwkType() of a value agrees with its class's accessor.
extern "C" __attribute__((visibility("default"))) bool zovProbeValuesAgree() {
    return CopperControl().fwkType() == CopperControl::_fwkType() && PortId().fwkType() == PortId::_fwkType() &&
           AlaskaAddresses().fwkType() == AlaskaAddresses::_fwkType() &&
           Temperature().fwkType() == Temperature::_fwkType();
}
