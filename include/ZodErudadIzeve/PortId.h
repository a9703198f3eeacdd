// SPDX-License-Identifier: MIT
// PortId: the number of a port within a core, 0 to 3.
#pragma once

#include <ZodErudadIzeve/Strep.h>
#include <ZovIvidov/detail/ValueClass.h>

#include <Qim/NboAttrLog.h>

// The table, one row per attribute: an ARGUMENT row gives name().
// Every member, row by row: docs/api.md.
#define ZOD_PORT_ID(ROW)                      \
    /*   kind      id  attribute  type */      \
    ROW(ARGUMENT,   2, value,     ::Qim::U8)

namespace ZodErudadIzeve {

class PortId {
public:
    ZOV_VALUE_CLASS(ZodErudadIzeve, PortId, ZOD_PORT_ID, number)
    static constexpr ::Qim::U8 maxValue = 3;
    static constexpr const char* rangeMessage = "PortId::value < 0 or > 3 not allowed";

    // Refuses a value above 3 with a range error.
    constexpr explicit PortId(::Qim::U8 value) : value_(checked(value)) {}
    // Takes the log's next byte; a byte above 3 (a corrupted log) is refused
    // with the same range error, after it was consumed.
    ZOV_API PortId(::Qim::NboAttrLog::In* log, ::Qim::StreamBogon);

    friend constexpr bool operator==(PortId a, PortId b) noexcept { return a.value_ == b.value_; }

private:
    static constexpr ::Qim::U8 checked(::Qim::U8 value) {
        if (value > maxValue) ::Qim::throwRangeException(rangeMessage);
        return value;
    }
};

ZOV_CHECK_LAYOUT(PortId, 0)

// Writes the value as one byte; returns the log.
ZOV_API const ::Qim::Ptr<::Qim::NboAttrLog::Out>& operator<<(const ::Qim::Ptr<::Qim::NboAttrLog::Out>& log,
                                                              PortId port);

}  // namespace ZodErudadIzeve
