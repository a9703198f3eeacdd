// SPDX-License-Identifier: MIT
// MacStatus: MAC specific status (page 2, register 19).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_MAC_STATUS(ROW) \
    /*   kind   id  attribute           type    bits  access */   \
    ROW(WORD,    2, value,              U32)                  \
    ROW(FIELD,   3, fifoUnderflowLh,    U1,     7,  7, LH)    \
    ROW(FIELD,   4, fifoIdleInsertedLh, U1,     3,  3, LH)    \
    ROW(FIELD,   5, fifoIdleDeletedLh,  U1,     2,  2, LH)

namespace ZovIvidov {

class MacStatus : public detail::RegisterWord<MacStatus> {
public:
    ZOV_REGISTER_VALUE(MacStatus, ZOV_MAC_STATUS)
};

ZOV_CHECK_REGISTER(MacStatus)

}  // namespace ZovIvidov
