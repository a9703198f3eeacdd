// SPDX-License-Identifier: MIT
// types: every registered type of the library, each register that IEEE
// 802.3 defines with its IEEE name.
#include "cli/Commands.h"

#include <phyreg/Model.h>

namespace phyreg::cli {

int runTypes(Context& context) {
    Table table{"types", {{"name", ""}, {"ieee", ""}}, {}};
    for (const QimType* type : libraryTypes()) {
        const Description* d = builtin().named(type->fullName().string().view());
        table.rows.push_back({textCell(type->fullName().charPtr()), ieeeCell(d ? std::string_view(d->ieee) : "")});
    }
    context.printer.print(Document().add(std::move(table)));
    return 0;
}

}  // namespace phyreg::cli
