// SPDX-License-Identifier: MIT
// The engine's failure besides the library's own exceptions
// (Qim::Exception), whose messages a caller quotes through libraryMessage
// (Quote.h).  A message that repeats input quotes it (Quote.h).
#pragma once

#include <phyreg/Export.h>

#include <stdexcept>

namespace phyreg {

// The input was refused: an unknown name, a malformed number or dump line,
// an unreadable file, a device that failed.  A refusal made from another
// failure (the library's exception, or the refusal of a step within) holds
// it nested (std::nested_exception), so that a caller can tell a range
// error from an unknown name without reading the message.
struct PHYREG_API Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
    ~Refused() override;
};

// No register, type, field or enumerator has the name given; the message
// says what the name was taken for and the nearest names there are.
struct PHYREG_API UnknownName : Refused {
    using Refused::Refused;
    ~UnknownName() override;
};

// A page given for a dump of the native format, which has pages of its own.
struct PHYREG_API PageNotApplicable : Refused {
    PageNotApplicable() : Refused("a page applies to the mdio format only") {}
    ~PageNotApplicable() override;
};

}  // namespace phyreg
