// SPDX-License-Identifier: MIT
// Constants: the chip's geometry, the same for every instance: 2 cores per
// chip, 4 ports per core, and the name of the PHY configuration status.
#pragma once

#include <ZodErudadIzeve/Strep.h>
#include <ZovIvidov/detail/ValueClass.h>

#include <Qim/NboAttrLog.h>
#include <Qim/String8.h>

// The table, one row per attribute: the class writes every member itself.
// Every member, row by row: docs/api.md.
#define ZOD_CONSTANTS(ROW)                                   \
    /*   kind      id  attribute             type */          \
    ROW(CONSTANT,   2, coresPerChip,         ::Qim::U8)       \
    ROW(CONSTANT,   3, portsPerCore,         ::Qim::U8)       \
    ROW(CONSTANT,   4, phyConfigStatusName,  ::Qim::String8)

namespace ZodErudadIzeve {

class Constants {
public:
    ZOV_VALUE_CLASS(ZodErudadIzeve, Constants, ZOD_CONSTANTS, empty)
    static constexpr bool qimGenericEquality = true;  // served generically, always true

    // Reads nothing: the constants take no room in the log.
    constexpr Constants(::Qim::NboAttrLog::In*, ::Qim::StreamBogon) noexcept {}

    constexpr ::Qim::U8 coresPerChip() const noexcept { return 2; }
    constexpr ::Qim::U8 portsPerCore() const noexcept { return 4; }
    ::Qim::String8 phyConfigStatusName() const { return ::Qim::String8("alaska"); }

    // All instances are equal.
    friend constexpr bool operator==(const Constants&, const Constants&) noexcept { return true; }
};

ZOV_CHECK_LAYOUT(Constants, 0)

// Writes nothing; returns the log.
inline const ::Qim::Ptr<::Qim::NboAttrLog::Out>& operator<<(const ::Qim::Ptr<::Qim::NboAttrLog::Out>& log,
                                                             Constants) noexcept {
    return log;
}

}  // namespace ZodErudadIzeve
