// The tool's two kinds of failure besides the library's own exceptions
// (Qim::Exception), whose messages it passes on through libraryMessage
// (Quote.h).  A message that repeats input quotes it (Quote.h).
#pragma once

#include <stdexcept>

namespace phyreg {

// The input was refused: an unknown type, a malformed number, an unreadable
// file.  Exit status 1, like a refusal by the library.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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

}  // namespace phyreg
