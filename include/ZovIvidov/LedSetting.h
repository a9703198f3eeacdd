// SPDX-License-Identifier: MIT
// LedSetting: the two LEDs of a port as five flags, written into the
// vendor driver's LED control record on every change and read back from it.
//
// Every setter changes its flag and then update()s the record.  Without a
// record (the default) the flags still change and nothing is written.  A
// copy points to the same record.
#pragma once

#include <ZovIvidov/LedBlinkRate.h>
#include <ZovIvidov/MadLedCtrlData.h>
#include <ZovIvidov/ValueType.h>

// Ids 2 and 3 are not used; the record pointer has no id.
// The table, one row per attribute: a FLAG row gives name().
// Every member, row by row: docs/api.md.
#define ZOV_LED_SETTING(ROW)                        \
    /*   kind      id  attribute      parameter */   \
    ROW(FLAG,       4, green)                        \
    ROW(SETTER,     5, greenIs,       green)         \
    ROW(FLAG,       6, yellow)                       \
    ROW(SETTER,     7, yellowIs,      yellow)        \
    ROW(FLAG,       8, blink)                        \
    ROW(SETTER,     9, blinkIs,       blink)         \
    ROW(COMPUTED,  10, update,        void)          \
    ROW(FLAG,      11, autoGreen)                    \
    ROW(SETTER,    12, autoGreenIs,   autoLed)       \
    ROW(FLAG,      13, autoYellow)                   \
    ROW(SETTER,    14, autoYellowIs,  autoLed)

namespace ZovIvidov {

class LedSetting {
public:
    // Control codes of the driver record, and the one blink rate written.
    static constexpr unsigned char codeAuto = 0;
    static constexpr unsigned char codeOff = 8;
    static constexpr unsigned char codeOn = 9;
    static constexpr unsigned char codeBlink = 11;
    static constexpr LedBlinkRate blinkRate = blink400ms;

private:
    MAD_LED_CTRL_DATA* ledCtrl_ = nullptr;  // the caller's, never owned

public:
    MAD_LED_CTRL_DATA* ledCtrl() const noexcept { return ledCtrl_; }
    // Takes the record and decodes its two codes into the flags; writes
    // nothing.  A null record clears every flag.  A code other than 0, 8, 9
    // or 11 cannot be expressed by the flags: it is refused with a range
    // error and the setting stays exactly as it was.
    ZOV_API void ledCtrlIs(MAD_LED_CTRL_DATA* ledCtrl);

    ZOV_VALUE_CLASS(ZovIvidov, LedSetting, ZOV_LED_SETTING, constructor)

    ZOV_API void greenIs(bool green);           // also ends autoGreen
    ZOV_API void yellowIs(bool yellow);         // also ends autoYellow
    ZOV_API void blinkIs(bool blink);           // one flag for both LEDs
    ZOV_API void autoGreenIs(bool autoLed);     // keeps green for later
    ZOV_API void autoYellowIs(bool autoLed);    // keeps yellow for later
    // Writes the codes for the current flags into the record, if any.
    ZOV_API void update();

    // The text begins with the record pointer, which is no text attribute:
    // it is written for the reader of the text and never read back.
    struct StrepLedCtrl {
        static constexpr const char* name = "ledCtrl";
        static const MAD_LED_CTRL_DATA* get(const LedSetting& o) noexcept { return o.ledCtrl(); }
    };
    using StrepLeading = ::ZovIvidov::detail::AttrList<StrepLedCtrl>;

};

ZOV_CHECK_LAYOUT(LedSetting, 0)

}  // namespace ZovIvidov
