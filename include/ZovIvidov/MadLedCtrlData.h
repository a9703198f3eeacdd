// MAD_LED_CTRL_DATA: the LED control record of the chip vendor's driver, as
// far as this library uses it.  The record is the caller's memory; the
// library only points to it.  Bytes 0 and 1 are the control codes of LED 0
// (green) and LED 1 (yellow), byte 16 the blink rate; the rest belongs to
// the driver and is never touched.
#pragma once

#include <cstddef>

struct MAD_LED_CTRL_DATA {
    unsigned char ledCtrl[16];    // control code per LED: 0 auto, 8 off, 9 on, 11 blinking
    unsigned char ledBlinkRate;   // a LedBlinkRate number
    unsigned char driverData[15];
};

static_assert(offsetof(MAD_LED_CTRL_DATA, ledCtrl) == 0, "LED 0's code is byte 0");
static_assert(sizeof(MAD_LED_CTRL_DATA::ledCtrl) >= 2, "LED 1's code is byte 1");
static_assert(offsetof(MAD_LED_CTRL_DATA, ledBlinkRate) == 16, "the blink rate is byte 16");
