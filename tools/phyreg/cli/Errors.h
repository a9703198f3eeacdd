// SPDX-License-Identifier: MIT
// The command line's failures besides the engine's Refused and the
// library's own exceptions (Qim::Exception), whose messages it passes on
// through libraryMessage (phyreg/Quote.h).
#pragma once

#include <phyreg/Error.h>

#include <stdexcept>

namespace phyreg::cli {

using phyreg::Refused;

// The command line itself is wrong.  Exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writing standard output failed: "standard output: <reason>".  Exit
// status 1; never taken for a refusal of one input line.
struct WriteFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Standard output is a pipe that was closed: the tool ends as if killed by
// SIGPIPE, quietly.
struct ClosedPipe {};

}  // namespace phyreg::cli
