// SPDX-License-Identifier: MIT
#include <phyreg/Signals.h>

#include <pthread.h>

namespace phyreg {

sigset_t HeldSignals::held() noexcept {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&set, s);
    return set;
}

int HeldSignals::pending() noexcept {
    sigset_t waiting;
    if (sigpending(&waiting) != 0) return 0;
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        if (sigismember(&waiting, s) == 1) return s;
    }
    return 0;
}

HeldSignals::HeldSignals() noexcept {
    const sigset_t set = held();
    pthread_sigmask(SIG_BLOCK, &set, &before_);
}

// A signal that arrived while held is delivered here, as the mask opens.
HeldSignals::~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace phyreg
