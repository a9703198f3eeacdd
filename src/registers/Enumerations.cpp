// The lookups and names of the three enumerations.
#include <ZovIvidov/CopperStatus1.h>
#include <ZovIvidov/LedBlinkRate.h>
#include <ZovIvidov/QsgmiiSpecificStatus.h>

namespace ZovIvidov {

// Turns numbers and names into enumerators, and enumerators back into names, by passing each
// argument to a shared template. The enumeration is given explicitly because a bare number or
// string cannot identify it.
CopperStatus1::Speed CopperStatus1::SpeedInstance(unsigned number) { return enumByNumber<Speed>(number); }
CopperStatus1::Speed CopperStatus1::SpeedInstance(::Qim::String8 name) { return enumByName<Speed>(name.view()); }
::Qim::String8 stringValue(CopperStatus1::Speed value) { return enumName(value); }

// This Speed is a distinct type from CopperStatus1::Speed, which is what lets stringValue be
// overloaded for both.
QsgmiiSpecificStatus::Speed QsgmiiSpecificStatus::SpeedInstance(unsigned number) {
    return enumByNumber<Speed>(number);
}
QsgmiiSpecificStatus::Speed QsgmiiSpecificStatus::SpeedInstance(::Qim::String8 name) {
    return enumByName<Speed>(name.view());
}
::Qim::String8 stringValue(QsgmiiSpecificStatus::Speed value) { return enumName(value); }

// A free function needs the type in its name, since overloads cannot differ by return type alone.
LedBlinkRate LedBlinkRateInstance(unsigned number) { return enumByNumber<LedBlinkRate>(number); }
LedBlinkRate LedBlinkRateInstance(::Qim::String8 name) { return enumByName<LedBlinkRate>(name.view()); }
::Qim::String8 stringValue(LedBlinkRate value) { return enumName(value); }

}  // namespace ZovIvidov
