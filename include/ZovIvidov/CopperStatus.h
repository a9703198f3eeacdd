// SPDX-License-Identifier: MIT
// CopperStatus: Copper status (IEEE register 1).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_COPPER_STATUS(ROW) \
    /*   kind   id  attribute      type    bits  access */   \
    ROW(WORD,    2, value,         U32)                  \
    ROW(FIELD,   3, anegComplete,  U1,     5,  5, RO)    \
    ROW(FIELD,   4, remoteFaultLh, U1,     4,  4, LH)    \
    ROW(FIELD,   5, linkStatusLl,  U1,     2,  2, LL)    \
    ROW(FIELD,   6, jabberLh,      U1,     1,  1, LH)

namespace ZovIvidov {

class CopperStatus : public detail::RegisterWord<CopperStatus> {
public:
    ZOV_REGISTER_VALUE(CopperStatus, ZOV_COPPER_STATUS)
};

ZOV_CHECK_REGISTER(CopperStatus)

}  // namespace ZovIvidov
