// SPDX-License-Identifier: MIT
#include <ZodErudadIzeve/PortId.h>

namespace ZodErudadIzeve {

// The byte from the log goes through checked() before value_ holds it.
PortId::PortId(::Qim::NboAttrLog::In* log, ::Qim::StreamBogon) : value_(checked(log->nextU8())) {}

const ::Qim::Ptr<::Qim::NboAttrLog::Out>& operator<<(const ::Qim::Ptr<::Qim::NboAttrLog::Out>& log, PortId port) {
    // Returns the log, so writes can be chained.
    return log << port.value();
}

}  // namespace ZodErudadIzeve
