// SPDX-License-Identifier: MIT
// show: any value read from its text form, every attribute read and every
// method without parameters called.
#include "cli/Commands.h"
#include "render/View.h"

#include <phyreg/Map.h>
#include <phyreg/Names.h>

namespace phyreg::cli {

int runShow(Context& c) {
    c.printer.print(describe(valueFromText(findType(c.arguments[0]), c.arguments[1])));
    return 0;
}

}  // namespace phyreg::cli
