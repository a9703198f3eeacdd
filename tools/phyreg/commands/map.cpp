// SPDX-License-Identifier: MIT
// map: the model's registers, each with its place, its Clause 45 place,
// the register type that lives there and its IEEE name; for a model that
// extends others, the model each register is of.
#include "cli/Commands.h"
#include "cli/Models.h"

namespace phyreg::cli {

int runMap(Context& c) {
    const Model& model = chosenModel(c);
    bool several = false;
    for (const Description* d : model.registers()) several = several || d->model != model.registers().front()->model;
    std::vector<Column> columns = {{"id", "id"}, {"entry", "entry"}, {"page", "page"}, {"offset", "offset"},
                                   {"cl45", "cl45"}, {"type", "type"}, {"ieee", "ieee"}};
    if (several) columns.insert(columns.begin(), {"model", "model"});
    Table table{"entries", std::move(columns), {}};
    for (const Description* d : model.registers()) {
        const Place* c22 = nullptr;
        for (const Place& p : d->places) {
            if (!p.device && c22 == nullptr) c22 = &p;
        }
        const Place* c45 = d->clause45();
        std::vector<Cell> row = {numberCell(static_cast<std::uint64_t>(d->id)), textCell(d->name),
                                 c22 ? numberCell(c22->page) : noneCell(), c22 ? numberCell(c22->offset) : noneCell(),
                                 c45 ? hexCell(std::uint64_t{*c45->device} << 16 | c45->offset) : noneCell(),
                                 d->modelled() ? textCell(d->typeName) : noneCell(), ieeeCell(d->ieee)};
        if (several) row.insert(row.begin(), textCell(d->model->name()));
        table.rows.push_back(std::move(row));
    }
    c.printer.print(Document().add(std::move(table)));
    return 0;
}

}  // namespace phyreg::cli
