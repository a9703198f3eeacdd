// SPDX-License-Identifier: MIT
// One bus access handed to a trace as it was made, a failure too (and then
// raised again): the PHY's accesses, the identifier's probe and a scan's
// all go through these.
#pragma once

#include <phyreg/Phy.h>

namespace phyreg {

inline std::uint16_t tracedRead(Bus& bus, unsigned phy, const Register& reg, const Trace& trace) {
    try {
        const std::uint16_t word = bus.read(phy, reg);
        if (trace) trace({false, phy, reg, word, false});
        return word;
    } catch (...) {
        if (trace) trace({false, phy, reg, 0, true});
        throw;
    }
}

inline void tracedWrite(Bus& bus, unsigned phy, const Register& reg, std::uint16_t word, const Trace& trace) {
    try {
        bus.write(phy, reg, word);
        if (trace) trace({true, phy, reg, word, false});
    } catch (...) {
        if (trace) trace({true, phy, reg, word, true});
        throw;
    }
}

}  // namespace phyreg
