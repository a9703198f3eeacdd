// SPDX-License-Identifier: MIT
// A program that has the chip driver: its own definition of the LED record
// comes first (here a stand-in with other names and more bytes, the way a
// driver's may look), and the library's headers use it.  The library reads
// and writes bytes 0, 1 and 16 of it, and nothing else.  Compiled with
// ZOV_DRIVER_RECORD_TOO_SMALL, the record is too short and the headers'
// check must stop the build.
#include <cstdio>
#include <cstring>

struct MAD_LED_CTRL_DATA {
#ifdef ZOV_DRIVER_RECORD_TOO_SMALL
    unsigned char codes[8];
#else
    unsigned char codes[16];
    unsigned char rate;
    unsigned char mode[3];
    unsigned int driverOwned[11];
#endif
};

#define ZOV_USE_DRIVER_LED_CTRL_DATA
#include <ZovIvidov/ZovIvidov.h>

int main() {
    MAD_LED_CTRL_DATA record;
    std::memset(&record, 0x5a, sizeof record);
    record.codes[0] = ZovIvidov::LedSetting::codeOff;
    record.codes[1] = ZovIvidov::LedSetting::codeOn;
    ZovIvidov::LedSetting led;
    led.ledCtrlIs(&record);
    if (led.green() || !led.yellow()) return std::puts("driver_record: codes not read from bytes 0 and 1"), 1;
    led.greenIs(true);
    led.blinkIs(true);
    MAD_LED_CTRL_DATA expected;
    std::memset(&expected, 0x5a, sizeof expected);
    expected.codes[0] = ZovIvidov::LedSetting::codeBlink;
    expected.codes[1] = ZovIvidov::LedSetting::codeBlink;
    expected.rate = ZovIvidov::blink400ms;
    if (std::memcmp(&record, &expected, sizeof record) != 0) {
        return std::puts("driver_record: bytes other than 0, 1 and 16 changed, or those are wrong"), 1;
    }
    std::puts("driver_record: ok");
    return 0;
}
