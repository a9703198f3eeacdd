// SPDX-License-Identifier: MIT
// layout: the bit diagram of a register (or an Address) from its
// description, each field with its access kind and, where one is known,
// what it is.
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Models.h"
#include "render/View.h"

#include <phyreg/Concat.h>

namespace phyreg::cli {

int runLayout(Context& c) {
    const Description& d = wordDescription(chosenModel(c), c.arguments[0]);
    if (d.layout == nullptr && d.fields.empty() && d.type != nullptr) throw Refused(concat(d.typeName, " has no fields"));
    Diagram diagram{"layout", (d.width + 3) / 4 * 4, {}};
    for (const Field& f : d.fields) {
        diagram.fields.push_back({f.name, f.mask, std::string(ZovIvidov::accessName(f.access)), f.description});
    }
    Document document;
    document.add(typeScalar(d.typeName));
    if (!d.description.empty()) document.add(Scalar{"description", "description", textCell(d.description)});
    c.printer.print(document.add(std::move(diagram)));
    return 0;
}

}  // namespace phyreg::cli
