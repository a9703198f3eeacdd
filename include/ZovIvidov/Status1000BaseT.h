// SPDX-License-Identifier: MIT
// Status1000BaseT: 1000BASE-T status (IEEE register 10).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_STATUS1000_BASE_T(ROW) \
    /*   kind   id  attribute               type    bits  access */   \
    ROW(WORD,    2, value,                  U32)                  \
    ROW(FIELD,   3, masterSlaveConfigFault, U1,    15, 15, LH)    \
    ROW(FIELD,   4, resolvedToMaster,       U1,    14, 14, RO)    \
    ROW(FIELD,   5, localReceiverOk,        U1,    13, 13, RO)    \
    ROW(FIELD,   6, remoteReceiverOk,       U1,    12, 12, RO)    \
    ROW(FIELD,   7, linkPartner1000Full,    U1,    11, 11, RO)    \
    ROW(FIELD,   8, linkPartner1000Half,    U1,    10, 10, RO)    \
    ROW(FIELD,   9, idleErrorCount,         U8,     7,  0, RC)

namespace ZovIvidov {

class Status1000BaseT : public detail::RegisterWord<Status1000BaseT> {
public:
    ZOV_REGISTER_VALUE(Status1000BaseT, ZOV_STATUS1000_BASE_T)
};

ZOV_CHECK_REGISTER(Status1000BaseT)

}  // namespace ZovIvidov
