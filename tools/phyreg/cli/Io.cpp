// SPDX-License-Identifier: MIT
#include "cli/Io.h"

#include "cli/Errors.h"

#include <phyreg/Concat.h>

#include <cerrno>
#include <cstring>

namespace phyreg::cli {

// Writes buffered standard output and error lines to file descriptors, flushing the output first
// so that messages appear in order.
void Output::flush() {
    if (fd_ >= 0 && !writeAll(fd_, buffer_)) {
        const int error = errno;
        // Cleared before the throw, so a later flush does not try the failed text again.
        buffer_.clear();
        if (error == EPIPE) throw ClosedPipe{};
        throw WriteFailed(concat("standard output: ", std::strerror(error)));
    }
    buffer_.clear();
}

void ProcessIo::error(std::string_view message) {
    try {
        out_.flush();
    } catch (const WriteFailed& e) {
        writeAll(2, concat("phyreg: ", e.what(), "\n"));
    }
    writeAll(2, concat("phyreg: ", message, "\n"));  // nowhere left to report a failure
}

}  // namespace phyreg::cli
