// SPDX-License-Identifier: MIT
// types: every registered type of the library, each register that IEEE
// 802.3 defines with its IEEE name.
#include "cli/Commands.h"

#include <phyreg/Map.h>

namespace phyreg::cli {

int runTypes(Context& context) {
    Table table{"types", {{"name", ""}, {"ieee", ""}}, {}};
    for (const QimType* type : libraryTypes()) {
        const Entry* entry = entryOf(*type);
        table.rows.push_back({textCell(type->fullName().charPtr()), ieeeCell(entry ? entry->ieee : "")});
    }
    context.printer.print(Document().add(std::move(table)));
    return 0;
}

}  // namespace phyreg::cli
