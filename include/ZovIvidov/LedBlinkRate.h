// LedBlinkRate: the blink period of the vendor driver's LED control.  The
// numbers are not in the order of the periods: 400 ms is 5, 670 ms is 4.
#pragma once

#include <ZovIvidov/Enumeration.h>
#include <ZovIvidov/FwkMembers.h>

#define ZOV_LED_BLINK_RATE(ENUMERATOR) \
    ENUMERATOR(blink42ms,  0)          \
    ENUMERATOR(blink84ms,  1)          \
    ENUMERATOR(blink170ms, 2)          \
    ENUMERATOR(blink340ms, 3)          \
    ENUMERATOR(blink400ms, 5)          \
    ENUMERATOR(blink670ms, 4)          \
    ENUMERATOR(blink800ms, 6)

namespace ZovIvidov {

enum LedBlinkRate : ::Qim::U32 { ZOV_LED_BLINK_RATE(ZOV_ENUMERATOR_DECL) };

// The enumerator with this number; above 6 a range error "LedBlinkRate".
ZOV_API LedBlinkRate LedBlinkRateInstance(unsigned number);
// The enumerator with exactly this name; otherwise a range error "LedBlinkRate".
ZOV_API LedBlinkRate LedBlinkRateInstance(::Qim::String8 name);
// The enumerator's name, or "LedBlinkRate(%d)" for a number that is none.
ZOV_API ::Qim::String8 stringValue(LedBlinkRate value);
// The type object of LedBlinkRate.
ZOV_API ::Qim::QimType* _fwkType_LedBlinkRate();
class LedBlinkRate_GenericIf_;

ZOV_ENUM_INFO(LedBlinkRate, ZOV_LED_BLINK_RATE, "LedBlinkRate", "LedBlinkRate", 3)

}  // namespace ZovIvidov
