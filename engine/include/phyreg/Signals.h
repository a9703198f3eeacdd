// SPDX-License-Identifier: MIT
// The signals that end a process by default and that a person or a pipe
// sends to a tool at work: SIGINT, SIGTERM, SIGHUP and SIGPIPE.  Held while
// a PHY has a page (or register 13) of ours selected, so that the process
// cannot end before it is put back; what arrived meanwhile is acted on when
// the hold ends, with the signal's own effect (its handler, or the end of
// the process with the signal's usual status).
#pragma once

#include <phyreg/Export.h>

#include <csignal>
#include <initializer_list>

namespace phyreg {

// Holds the four signals on the calling thread while it lives; the mask
// as it was is put back at its end.  Holds nest.
class PHYREG_API HeldSignals {
public:
    HeldSignals() noexcept;
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

    // The set held: SIGINT, SIGTERM, SIGHUP, SIGPIPE.
    static sigset_t held() noexcept;
    // The first of the set that came while held and waits; 0 for none.
    static int pending() noexcept;

private:
    sigset_t before_;
};

}  // namespace phyreg
