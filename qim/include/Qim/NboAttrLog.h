// SPDX-License-Identifier: MIT
// The network-byte-order attribute log: values written as bytes to an
// output log and read back from an input over a byte buffer.
#pragma once

#include <Qim/Exception.h>
#include <Qim/Export.h>
#include <Qim/Ptr.h>
#include <Qim/Types.h>

#include <cstddef>
#include <vector>

namespace Qim {

// Tag that selects a type's constructor reading from an attribute log.
struct StreamBogon {};

class QIM_API ByteConnection {
public:
    class QIM_API In : public PtrInterface {
    public:
        // The next byte; a range error when none is left.
        virtual U8 nextU8() = 0;
        // Out of line: the vtable and type information are libqim's.
        ~In() override;
    };
};

class QIM_API NboAttrLog {
public:
    // Collects the bytes written to it.
    class QIM_API Out : public PtrInterface {
    public:
        ~Out() override;  // out of line, as ByteConnection::In's
        void u8Is(U8 byte) { bytes_.push_back(byte); }
        const std::vector<U8>& bytes() const noexcept { return bytes_; }

    private:
        std::vector<U8> bytes_;
    };

    // Reads from a copy of the bytes given, front to back.
    class QIM_API In : public ByteConnection::In {
    public:
        explicit In(std::vector<U8> bytes) : bytes_(static_cast<std::vector<U8>&&>(bytes)) {}
        U8 nextU8() override;
        std::size_t position() const noexcept { return next_; }

    private:
        std::vector<U8> bytes_;
        std::size_t next_ = 0;
    };
};

// Writes one unsigned byte; returns the log so that writes chain.
QIM_API const Ptr<NboAttrLog::Out>& operator<<(const Ptr<NboAttrLog::Out>& log, U8 byte);

}  // namespace Qim
