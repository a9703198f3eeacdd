// SPDX-License-Identifier: MIT
// PeerBaseAdv: Link partner base page ability (IEEE register 5).
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_PEER_BASE_ADV(ROW) \
    /*   kind   id  attribute     type    bits  access */   \
    ROW(WORD,    2, value,        U32)                  \
    ROW(FIELD,   3, nextPage,     U1,    15, 15, RO)    \
    ROW(FIELD,   4, ack,          U1,    14, 14, RO)    \
    ROW(FIELD,   5, remoteFault,  U1,    13, 13, RO)    \
    ROW(FIELD,   6, techAbility,  U1,    12, 12, RO)    \
    ROW(FIELD,   7, asymPause,    U1,    11, 11, RO)    \
    ROW(FIELD,   8, pause,        U1,    10, 10, RO)    \
    ROW(FIELD,   9, speed100T4,   U1,     9,  9, RO)    \
    ROW(FIELD,  10, speed100Full, U1,     8,  8, RO)    \
    ROW(FIELD,  11, speed100Half, U1,     7,  7, RO)    \
    ROW(FIELD,  12, speed10Full,  U1,     6,  6, RO)    \
    ROW(FIELD,  13, speed10Half,  U1,     5,  5, RO)    \
    ROW(FIELD,  14, selector,     U5,     4,  0, RO)

namespace ZovIvidov {

class PeerBaseAdv : public detail::RegisterWord<PeerBaseAdv> {
public:
    ZOV_REGISTER_VALUE(PeerBaseAdv, ZOV_PEER_BASE_ADV)
};

ZOV_CHECK_REGISTER(PeerBaseAdv)

}  // namespace ZovIvidov
