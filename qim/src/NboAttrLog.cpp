// SPDX-License-Identifier: MIT
#include <Qim/NboAttrLog.h>

namespace Qim {

ByteConnection::In::~In() = default;

NboAttrLog::Out::~Out() = default;

// The end is checked before next_ moves, so a failed read leaves the position unchanged and can be
// repeated.
U8 NboAttrLog::In::nextU8() {
    if (next_ >= bytes_.size()) throwRangeException("attribute log: no byte left to read");
    return bytes_[next_++];
}

const Ptr<NboAttrLog::Out>& operator<<(const Ptr<NboAttrLog::Out>& log, U8 byte) {
    log->u8Is(byte);
    return log;
}

}  // namespace Qim
