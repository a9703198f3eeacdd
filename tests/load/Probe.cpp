// SPDX-License-Identifier: MIT
// Loaded by the load test with dlopen: it brings the library in and hands
// out the type objects its accessors return, by full name, for every row of
// Types.def.
#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <cstring>

namespace {

struct Accessor {
    const char* fullName;
    Qim::QimType* (*get)();
};

// A class's accessor is its static _fwkType, an enumeration's its scope's
// _fwkType_<name>.
#define ZOV_PROBE_ACCESSOR_CLASS(scope, name) &scope::name::_fwkType
#define ZOV_PROBE_ACCESSOR_REGISTER(scope, name) &scope::name::_fwkType
#define ZOV_PROBE_ACCESSOR_ENUM(scope, name) &scope::_fwkType_##name
const Accessor accessors[] = {
#define ZOV_TYPE(scope, name, unit, kind, entry) {#scope "::" #name, ZOV_PROBE_ACCESSOR_##kind(scope, name)},
#include <ZovIvidov/Types.def>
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
    using namespace ZovIvidov;
    using ZodErudadIzeve::PortId;
    return CopperControl().fwkType() == CopperControl::_fwkType() && PortId().fwkType() == PortId::_fwkType() &&
           AlaskaAddresses().fwkType() == AlaskaAddresses::_fwkType() &&
           Temperature().fwkType() == Temperature::_fwkType();
}
