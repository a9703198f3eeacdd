// SPDX-License-Identifier: MIT
// PeerNpAdv: Link partner next page (IEEE register 8); speed100Full (bit 8) comes last.
#pragma once

#include <ZovIvidov/RegisterValue.h>

// The table, one row per attribute: a FIELD row gives name() and nameIs().
// Every member, row by row: docs/api.md.
#define ZOV_PEER_NP_ADV(ROW) \
    /*   kind   id  attribute                type    bits  access */   \
    ROW(WORD,    2, value,                   U32)                  \
    ROW(FIELD,   3, nextPage,                U1,    15, 15, RO)    \
    ROW(FIELD,   4, ack,                     U1,    14, 14, RO)    \
    ROW(FIELD,   5, messagePage,             U1,    13, 13, RO)    \
    ROW(FIELD,   6, speed1000Half,           U1,     4,  4, RO)    \
    ROW(FIELD,   7, speed1000Full,           U1,     3,  3, RO)    \
    ROW(FIELD,   8, portType,                U1,     2,  2, RO)    \
    ROW(FIELD,   9, masterSlaveValue,        U1,     1,  1, RO)    \
    ROW(FIELD,  10, masterSlaveManualEnable, U1,     0,  0, RO)    \
    ROW(FIELD,  11, speed100Full,            U1,     8,  8, RO)

namespace ZovIvidov {

class PeerNpAdv : public detail::RegisterWord<PeerNpAdv> {
public:
    ZOV_REGISTER_VALUE(PeerNpAdv, ZOV_PEER_NP_ADV)
};

ZOV_CHECK_REGISTER(PeerNpAdv)

}  // namespace ZovIvidov
