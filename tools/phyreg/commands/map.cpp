// SPDX-License-Identifier: MIT
// map: the default register map, the register type at each entry and its
// IEEE name.
#include "cli/Commands.h"

#include <phyreg/Map.h>

namespace phyreg::cli {

int runMap(Context& context) {
    Table table{"entries",
                {{"id", "id"}, {"entry", "entry"}, {"page", "page"}, {"offset", "offset"}, {"cl45", "cl45"},
                 {"type", "type"}, {"ieee", "ieee"}},
                {}};
    for (const Entry& e : defaultMap()) {
        table.rows.push_back({numberCell(static_cast<std::uint64_t>(e.id)), textCell(e.name), numberCell(e.page),
                              numberCell(e.offset), hexCell(e.cl45),
                              e.type ? textCell(e.type->fullName().charPtr()) : noneCell(), ieeeCell(e.ieee)});
    }
    context.printer.print(Document().add(std::move(table)));
    return 0;
}

}  // namespace phyreg::cli
