// SPDX-License-Identifier: MIT
#include <phyreg/Bus.h>
#include <phyreg/Concat.h>
#include <phyreg/Number.h>

namespace phyreg {

// Defines the bus destructor and a register's text: DEV.REG with a device, a bare decimal number
// without.
Bus::~Bus() = default;

std::string Register::text() const {
    return device ? concat(decimal(*device), ".", hex(number, 4)) : decimal(number);
}

}  // namespace phyreg
