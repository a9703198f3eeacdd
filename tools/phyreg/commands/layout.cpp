// SPDX-License-Identifier: MIT
// layout: the bit diagram of a register (or an Address) from its layout as
// the library publishes it, each field with its access kind.
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "render/View.h"

#include <phyreg/Concat.h>
#include <phyreg/Names.h>

#include <ZovIvidov/Layout.h>

namespace phyreg::cli {

int runLayout(Context& c) {
    const QimType& type = numberFormType(c.arguments[0]);
    const ZovIvidov::RegisterLayout* layout = ZovIvidov::registerLayout(type);
    if (layout == nullptr) throw Refused(concat(type.fullName().string().view(), " has no fields"));
    Diagram diagram{"layout", (layout->width + 3) / 4 * 4, {}};
    for (const ZovIvidov::FieldLayout& f : layout->fields) {
        diagram.fields.push_back({std::string(f.name), f.mask, std::string(ZovIvidov::accessName(f.access))});
    }
    c.printer.print(Document().add(typeScalar(type)).add(std::move(diagram)));
    return 0;
}

}  // namespace phyreg::cli
