// SPDX-License-Identifier: MIT
// HalConstants: the page-select register's offset and the Clause 45 device
// type of converted addresses, data for the caller's hardware access.
#pragma once

#include <ZovIvidov/ValueType.h>

// The table, one row per attribute: a STORED row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_HAL_CONSTANTS(ROW)                            \
    /*   kind    id  attribute         type  default */    \
    ROW(STORED,   2, pageOffset,       U16,  (22))         \
    ROW(STORED,   3, cl22To45DevType,  U16,  (3))

namespace ZovIvidov {

class HalConstants : public detail::EqualByData<HalConstants> {
public:
    ZOV_VALUE_CLASS(ZovIvidov, HalConstants, ZOV_HAL_CONSTANTS, constructor)
};

ZOV_CHECK_LAYOUT(HalConstants, 0)

}  // namespace ZovIvidov
