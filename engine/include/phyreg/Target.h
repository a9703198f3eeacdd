// SPDX-License-Identifier: MIT
// A register as a person names it wherever the tool takes a NAME: an entry
// of the map (copperStatus1, the type that lives there, CopperStatus1, or
// its IEEE name, BMSR), a Clause 22 place (PAGE:OFFSET, page 0-255,
// register 0-31), a run of them (PAGE:FIRST-LAST), or a Clause 45
// device's register (DEV.REG: 7.60, 3.0x8000; device 0-31, register
// 0-0xffff).  Each number is a WORD (Number.h).  A place of the map, also
// a map entry's flat Clause 45 address (3.0x8000 and up, as toCl45 gives
// it), is that entry.
#pragma once

#include <phyreg/Dump.h>
#include <phyreg/Export.h>
#include <phyreg/Map.h>

#include <string_view>
#include <vector>

namespace phyreg {

struct Target {
    Place place;
    const Entry* entry;  // the map's entry there, or null
};

// The registers `name` names, in order; Refused for a name that names none.
PHYREG_API std::vector<Target> targetsNamed(std::string_view name);
PHYREG_API Target targetOf(const Entry& entry);

}  // namespace phyreg
