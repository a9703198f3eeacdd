// SPDX-License-Identifier: MIT
// Temperature: Temperature sensor (page 6, register 27); bits 7..0 are the reading.
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_TEMPERATURE(ROW) \
    /*   kind   id  attribute     type    bits  access */   \
    ROW(WORD,    2, value,        U32)                  \
    ROW(FIELD,   3, samplesToAvg, U2,    12, 11, RW)    \
    ROW(FIELD,   4, samplingRate, U3,    10,  8, RW)    \
    ROW(COMPUTED, 5, temperature,  S16)                 \
    ROW(COMPUTED, 6, valid,        bool)

namespace ZovIvidov {

class Temperature : public detail::RegisterWord<Temperature> {
public:
    ZOV_REGISTER_VALUE(Temperature, ZOV_TEMPERATURE)

    // The sensor reading: the low byte (0 to 255) minus 25, so -25 to 230.
    ZOV_API S16 temperature() const noexcept;
    // Whether the sensor produced a reading: the low byte is not 0.
    ZOV_API bool valid() const noexcept;
};

ZOV_CHECK_REGISTER(Temperature)

}  // namespace ZovIvidov
