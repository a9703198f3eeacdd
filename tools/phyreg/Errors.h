// The tool's two kinds of failure besides the library's own exceptions
// (Qim::Exception), which it reports unchanged.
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

}  // namespace phyreg
