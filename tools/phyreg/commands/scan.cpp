// SPDX-License-Identifier: MIT
// scan: the PHYs that answer on a device's bus (phyreg/Scan.h), a row an
// identifier that answers: its address (and Clause 45 device), the
// identifier and its parts, the model that claims it and the address's
// MDIO name.
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "cli/Models.h"
#include "render/Identity.h"

#include <phyreg/Concat.h>
#include <phyreg/Mdio.h>
#include <phyreg/Quote.h>
#include <phyreg/Scan.h>

namespace phyreg::cli {

namespace {

// The model that claims the identifier, by the search (see MODEL); JSON
// {"model", "file"}, null for none.
Cell claimCell(Context& c, const Identity& identity) {
    c.models.of(identity);
    const FoundModel* claim = c.models.claimedBy();
    if (claim == nullptr) return noneCell();
    const Model& model = *claim->model;
    return {escaped(model.name()),
            Json{{"model", model.name()}, {"file", model.origin().empty() ? Json(nullptr) : Json(model.origin())}}};
}

}  // namespace

int runScan(Context& c) {
    Device device = openBus(c, c.arguments[0]);
    const BusScan scan = scanBus(device, c.settings.cl45, traceOn(c));
    if (scan.everyReadFailed()) throw Refused(scan.firstFailure);
    if (scan.answering.empty()) throw Refused(concat("no PHY answers on the bus of ", escaped(c.arguments[0])));
    // The bus's id as sysfs names it: that of the interface's own PHY.
    const std::optional<MdioName> own = device.dump == nullptr ? phyOfInterface(device.interface) : std::nullopt;
    Table table{"phys", {{"address", "address"}}, {}};
    if (c.settings.cl45) table.columns.push_back({"device", "device"});
    table.columns.insert(table.columns.end(), identityColumns.begin(), identityColumns.end());
    table.columns.insert(table.columns.end(), {{"claimedBy", "claimed by"}, {"mdioName", "mdio name"}});
    for (const ScannedPhy& phy : scan.answering) {
        std::vector<Cell> row{numberCell(phy.address)};
        if (phy.device) row.push_back(numberCell(*phy.device));
        for (Cell& cell : identityCells(phy.identity)) row.push_back(std::move(cell));
        row.push_back(claimCell(c, phy.identity));
        row.push_back(own ? outsideCell(MdioName{own->bus, phy.address}.text()) : noneCell());
        table.rows.push_back(std::move(row));
    }
    c.printer.print(Document().add(std::move(table)));
    return 0;
}

}  // namespace phyreg::cli
