// SPDX-License-Identifier: MIT
// A register as a person names it wherever the tool takes a NAME: a
// register of the model (its name, copperStatus1; its type, CopperStatus1;
// its IEEE name, BMSR; an alias), a Clause 22 place (PAGE:OFFSET, page
// 0-255, register 0-31), a run of them (PAGE:FIRST-LAST), or a Clause 45
// device's register (DEV.REG: 7.60, 3.0x8000; device 0-31, register
// 0-0xffff).  Each number is a WORD (Number.h).  A place of one of the
// model's registers is that register.  A model without pages has no place
// on a page other than 0.
#pragma once

#include <phyreg/Export.h>
#include <phyreg/Model.h>
#include <phyreg/Place.h>

#include <string_view>
#include <vector>

namespace phyreg {

struct Target {
    Place place;
    const Description* description;  // the model's register there, or null
};

// The registers `name` names, in order; Refused for a name that names none.
PHYREG_API std::vector<Target> targetsNamed(const Model& model, std::string_view name);
// A register at its place.
PHYREG_API Target targetOf(const Description& description);
// Every register of the model that has a place, in the model's order.
PHYREG_API std::vector<Target> everyRegister(const Model& model);

}  // namespace phyreg
