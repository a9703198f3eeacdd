// SPDX-License-Identifier: MIT
// A row of Types.def with one wrong column, chosen by a macro, through the
// checks each unit makes of its rows; without one, the row is sound and the
// file compiles.
#include "registration/RowChecks.h"

#if defined(ZOV_BAD_TYPE_ROW_no_entry)
ZOV_ROW_CHECKS(ZovIvidov, CopperControl, REGISTER, macControl)  // no such entry
#elif defined(ZOV_BAD_TYPE_ROW_entry_taken)
ZOV_ROW_CHECKS(ZovIvidov, CopperControl, REGISTER, copperStatus)  // CopperStatus's entry
#elif defined(ZOV_BAD_TYPE_ROW_entry_of_class)
ZOV_ROW_CHECKS(ZovIvidov, Clause22Address, CLASS, copperAdv)  // no register
#elif defined(ZOV_BAD_TYPE_ROW_full_name)
namespace ZovIvidov {
using Place = Clause22Address;
}
ZOV_ROW_CHECKS(ZovIvidov, Place, CLASS, -)  // another name of Clause22Address
#else
ZOV_ROW_CHECKS(ZovIvidov, CopperControl, REGISTER, copperControl)
ZOV_ROW_CHECKS(ZovIvidov::CopperStatus1, Speed, ENUM, -)
#endif

int main() {}
