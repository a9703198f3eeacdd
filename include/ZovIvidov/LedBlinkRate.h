// SPDX-License-Identifier: MIT
// LedBlinkRate: the blink period of the vendor driver's LED control.  The
// numbers are not in the order of the periods: 400 ms is 5, 670 ms is 4.
#pragma once

#include <ZovIvidov/Enumeration.h>
#include <ZovIvidov/Strep.h>

#define ZOV_LED_BLINK_RATE(ENUMERATOR) \
    ENUMERATOR(blink42ms,  0)          \
    ENUMERATOR(blink84ms,  1)          \
    ENUMERATOR(blink170ms, 2)          \
    ENUMERATOR(blink340ms, 3)          \
    ENUMERATOR(blink400ms, 5)          \
    ENUMERATOR(blink670ms, 4)          \
    ENUMERATOR(blink800ms, 6)

namespace ZovIvidov {

ZOV_ENUMERATION(LedBlinkRate, ZOV_LED_BLINK_RATE)
ZOV_ENUMERATION_INFO(ZovIvidov, , LedBlinkRate, ZOV_LED_BLINK_RATE, 3)

}  // namespace ZovIvidov
