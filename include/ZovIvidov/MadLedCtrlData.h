// SPDX-License-Identifier: MIT
// MAD_LED_CTRL_DATA: the LED control record of the chip vendor's driver, as
// far as this library uses it.  The record is the caller's memory; the
// library only points to it.  Byte 0 and byte 1 are the control codes of
// LED 0 (green) and LED 1 (yellow), byte 16 the blink rate; the library
// reads and writes those three bytes and never touches the rest.
//
// Without the driver, the stand-in below serves.  A program that has the
// driver includes the driver's definition first and defines
// ZOV_USE_DRIVER_LED_CTRL_DATA; the check at the end then holds the
// driver's record to the bytes the library relies on.
#pragma once

#include <ZovIvidov/Export.h>  // the language the headers need

#include <cstddef>
#include <type_traits>

#ifndef ZOV_USE_DRIVER_LED_CTRL_DATA
struct MAD_LED_CTRL_DATA {
    unsigned char ledCtrl[16];    // control code per LED: 0 auto, 8 off, 9 on, 11 blinking
    unsigned char ledBlinkRate;   // a LedBlinkRate number
    unsigned char driverData[15];
};

static_assert(offsetof(MAD_LED_CTRL_DATA, ledCtrl) == 0, "LED 0's code is byte 0");
static_assert(offsetof(MAD_LED_CTRL_DATA, ledBlinkRate) == 16, "the blink rate is byte 16");
#endif

static_assert(sizeof(MAD_LED_CTRL_DATA) >= 17 && std::is_trivially_copyable_v<MAD_LED_CTRL_DATA>,
              "MAD_LED_CTRL_DATA must be plain bytes, at least 17 of them: the library reads and writes "
              "bytes 0, 1 and 16 of the record");
