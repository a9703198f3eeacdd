// SPDX-License-Identifier: MIT
#include <ZovIvidov/LedSetting.h>

#include <cstddef>

namespace ZovIvidov {

namespace {

// The record's bytes that the library reads and writes, by position: the
// driver's own definition of the record may name them differently.
constexpr std::size_t greenByte = 0;
constexpr std::size_t yellowByte = 1;
constexpr std::size_t blinkRateByte = 16;

volatile unsigned char* bytesOf(MAD_LED_CTRL_DATA* record) noexcept {
    return reinterpret_cast<volatile unsigned char*>(record);
}

// Decodes one LED's control code into its (on, automatic) flags and whether
// it blinks; false for a code the flags cannot express.
struct Decoded {
    bool known, on, automatic, blink;
};

Decoded decodeCode(unsigned char code) noexcept {
    switch (code) {
        case LedSetting::codeAuto: return {true, false, true, false};
        case LedSetting::codeOff: return {true, false, false, false};
        case LedSetting::codeOn: return {true, true, false, false};
        case LedSetting::codeBlink: return {true, true, false, true};
        default: return {false, false, false, false};
    }
}

[[noreturn]] void refuseCode(int led, const char* colour, unsigned code) {
    ::Qim::throwRangeException(::Qim::format(
        "LedSetting::ledCtrl LED %d (%s) control code %u is none of 0, 8, 9, 11", led, colour, code));
}

// The code for one LED under the current flags: automatic wins, then a
// forced LED is on, blinking or off.
unsigned char codeFor(bool automatic, bool on, bool blink) noexcept {
    if (automatic) return LedSetting::codeAuto;
    if (!on) return LedSetting::codeOff;
    return blink ? LedSetting::codeBlink : LedSetting::codeOn;
}

}  // namespace

void LedSetting::ledCtrlIs(MAD_LED_CTRL_DATA* ledCtrl) {
    Decoded led0{true, false, false, false};
    Decoded led1{true, false, false, false};
    if (ledCtrl != nullptr) {
        const unsigned char green = bytesOf(ledCtrl)[greenByte];
        const unsigned char yellow = bytesOf(ledCtrl)[yellowByte];
        led0 = decodeCode(green);
        if (!led0.known) refuseCode(0, "green", green);
        led1 = decodeCode(yellow);
        if (!led1.known) refuseCode(1, "yellow", yellow);
    }
    ledCtrl_ = ledCtrl;
    green_ = led0.on;
    autoGreen_ = led0.automatic;
    yellow_ = led1.on;
    autoYellow_ = led1.automatic;
    blink_ = led0.blink || led1.blink;
}

void LedSetting::greenIs(bool green) {
    autoGreen_ = false;
    green_ = green;
    update();
}

void LedSetting::yellowIs(bool yellow) {
    autoYellow_ = false;
    yellow_ = yellow;
    update();
}

void LedSetting::blinkIs(bool blink) {
    blink_ = blink;
    update();
}

void LedSetting::autoGreenIs(bool autoLed) {
    autoGreen_ = autoLed;
    update();
}

void LedSetting::autoYellowIs(bool autoLed) {
    autoYellow_ = autoLed;
    update();
}

// Both LEDs go to "off" first, then each takes its code; a driver reading
// the record meanwhile can see the intermediate 8.  The blink rate is
// written only for a LED that is forced to blink.
void LedSetting::update() {
    if (ledCtrl_ == nullptr) return;
    volatile unsigned char* bytes = bytesOf(ledCtrl_);
    bytes[greenByte] = codeOff;
    bytes[yellowByte] = codeOff;
    const unsigned char green = codeFor(autoGreen_, green_, blink_);
    const unsigned char yellow = codeFor(autoYellow_, yellow_, blink_);
    if (green == codeBlink || yellow == codeBlink) bytes[blinkRateByte] = static_cast<unsigned char>(blinkRate);
    bytes[greenByte] = green;
    bytes[yellowByte] = yellow;
}

}  // namespace ZovIvidov
