// SPDX-License-Identifier: MIT
// map: the model's registers, each with its place, its Clause 45 place,
// the register type that lives there and its IEEE name.
#include "cli/Commands.h"
#include "cli/Models.h"

namespace phyreg::cli {

int runMap(Context& c) {
    Table table{"entries",
                {{"id", "id"}, {"entry", "entry"}, {"page", "page"}, {"offset", "offset"}, {"cl45", "cl45"},
                 {"type", "type"}, {"ieee", "ieee"}},
                {}};
    for (const Description* d : chosenModel(c).registers()) {
        const Place* c22 = nullptr;
        for (const Place& p : d->places) {
            if (!p.device && c22 == nullptr) c22 = &p;
        }
        const Place* c45 = d->clause45();
        table.rows.push_back({numberCell(static_cast<std::uint64_t>(d->id)), textCell(d->name),
                              c22 ? numberCell(c22->page) : noneCell(), c22 ? numberCell(c22->offset) : noneCell(),
                              c45 ? hexCell(std::uint64_t{*c45->device} << 16 | c45->offset) : noneCell(),
                              d->modelled() ? textCell(d->typeName) : noneCell(), ieeeCell(d->ieee)});
    }
    c.printer.print(Document().add(std::move(table)));
    return 0;
}

}  // namespace phyreg::cli
