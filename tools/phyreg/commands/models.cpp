// SPDX-License-Identifier: MIT
// models: every model there is, built in or found by the search, with
// where it came from, the identifiers it claims and its registers.
#include "cli/Commands.h"
#include "cli/Models.h"

#include <phyreg/Concat.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

namespace phyreg::cli {

int runModels(Context& c) {
    Models& models = c.models.found();
    Table table{"models",
                {{"name", "name"}, {"file", "from"}, {"identifiers", "identifiers"}, {"registers", "registers"},
                 {"shadowed", "shadowed"}},
                {}};
    for (const FoundModel& f : models.found()) {
        std::string claims;
        Json ids = Json::array();
        for (const Identifier& id : f.model->identifiers()) {
            claims.append(claims.empty() ? "" : ", ").append(hex(id.value, 8)).append("/").append(hex(id.mask, 8));
            ids.push_back({{"value", id.value}, {"mask", id.mask}});
        }
        std::string shadowed;
        for (const std::string& what : f.shadowed) shadowed.append(shadowed.empty() ? "" : ", ").append(what);
        if (!shadowed.empty()) shadowed.append(" by ").append(escaped(f.shadowedBy));
        Json shadowedJson = f.shadowed.empty() ? Json(nullptr) : Json{{"what", f.shadowed}, {"by", f.shadowedBy}};
        table.rows.push_back({textCell(f.model->name()),
                              f.file.empty() ? Cell{"built in", nullptr} : outsideCell(f.file),
                              Cell{claims.empty() ? "-" : claims, std::move(ids)},
                              numberCell(f.model->registers().size()),
                              Cell{shadowed.empty() ? "-" : shadowed, std::move(shadowedJson)}});
    }
    const std::size_t refused = models.refused().size();
    for (const ModelRefused& r : models.refused()) sayModelRefused(c.io, r);
    c.printer.print(Document().add(std::move(table)));
    return refused == 0 ? 0 : 1;
}

}  // namespace phyreg::cli
