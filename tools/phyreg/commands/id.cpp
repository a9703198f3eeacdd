// SPDX-License-Identifier: MIT
// id: the PHY's identifier, registers 2 and 3, and its parts; with
// --cl45 the devices in its package and the identifier of each; and the
// model it is decoded by, and why.
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "cli/Models.h"
#include "render/Identity.h"

#include <phyreg/Concat.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

#include <bit>

namespace phyreg::cli {

namespace {

// "builtin (no model claims identifier 0x12345678)", "board-phy (claims
// 0x11112220/0xfffffff0: FILE)", "board-phy (--model)"; in JSON {"model",
// "file", "chosen": "option", "identifier" or "unclaimed"}.
Cell modelCell(Context& c, const Model& model, const Identity& identity) {
    std::string why, chosen;
    if (c.models.byOption()) {
        why = "--model";
        chosen = "option";
    } else if (const FoundModel* claim = c.models.claimedBy()) {
        const Identifier* by = nullptr;
        for (const Identifier& id : claim->model->identifiers()) {
            if (id.claims(identity.identifier) && (by == nullptr || std::popcount(id.mask) > std::popcount(by->mask))) {
                by = &id;
            }
        }
        why = concat("claims ", hex(by ? by->value : 0, 8), "/", hex(by ? by->mask : 0, 8), ": ", escaped(claim->file));
        chosen = "identifier";
    } else {
        why = concat("no model claims identifier ", hex(identity.identifier, 8));
        chosen = "unclaimed";
    }
    return {concat(model.name(), " (", why, ")"),
            Json{{"model", model.name()},
                 {"file", model.origin().empty() ? Json(nullptr) : Json(model.origin())},
                 {"chosen", chosen}}};
}

// "1 3 7 (PMA/PMD, PCS, AN)", and the Clause 22 registers where bit 0
// says so; JSON {"present": [1, 3, 7], "clause22": false}.
Cell devicesCell(const Package& package) {
    std::string numbers, names;
    Json present = Json::array();
    for (const PackageDevice& d : package.devices) {
        numbers.append(numbers.empty() ? "" : " ").append(decimal(d.device));
        const std::string_view name = deviceName(d.device);
        names.append(names.empty() ? "" : ", ").append(name.empty() ? concat("device ", decimal(d.device)) : name);
        present.push_back(d.device);
    }
    const bool clause22 = (package.present & 1) != 0;
    std::string text = numbers.empty() ? "none" : concat(numbers, " (", names, ")");
    if (clause22) text.append(", and the Clause 22 registers");
    return {std::move(text), Json{{"present", std::move(present)}, {"clause22", clause22}}};
}

// Each present device's identifier, registers 2 and 3.
Table deviceTable(const Package& package) {
    Table table{"deviceIdentities",
                {{"device", "device"}, {"name", "name"}, {"identifier", "identifier"}, {"oui", "oui"},
                 {"model", "model number"}, {"revision", "revision"}},
                {}};
    for (const PackageDevice& d : package.devices) {
        const std::string_view name = deviceName(d.device);
        std::vector<Cell> row{numberCell(d.device), name.empty() ? noneCell() : textCell(std::string(name))};
        if (d.identity) {
            const Identity& i = *d.identity;
            row.insert(row.end(), {Cell{hex(i.identifier, 8), std::uint64_t{i.identifier}},
                                   Cell{hex(i.oui(), 6), std::uint64_t{i.oui()}}, numberCell(i.model()),
                                   numberCell(i.revision())});
        } else {
            row.insert(row.end(), {noneCell(), noneCell(), noneCell(), noneCell()});
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace

int runId(Context& c) {
    Device device = openDevice(c, c.arguments[0]);
    const Model& model = deviceModel(c, device, true);
    PhyOf phy(c, device, model);
    std::optional<Identity> identity;
    std::optional<Package> package;
    std::string error;
    const bool restored = onPhy(c, phy, [&] {
        identity = readIdentity(phy, &error);
        if (identity) checkAnswers(device, *identity);
        if (phy.clause45()) package = readPackage(phy);
    });
    if (!identity) throw Refused(concat("the PHY has no identity (registers 2 and 3): ", error));
    Document document;
    addIdentity(document, *identity);
    bool complete = restored;
    if (phy.clause45()) {
        document.add(Scalar{"devices", "devices", package ? devicesCell(*package) : noneCell("none answers")});
        for (const PackageDevice& d : package ? package->devices : std::vector<PackageDevice>{}) {
            if (d.identity) continue;
            c.io.error(d.error);
            complete = false;
        }
    }
    document.add(Scalar{"decodedBy", "model", modelCell(c, model, *identity)});
    if (package && !package->devices.empty()) document.add(deviceTable(*package));
    c.printer.print(document);
    return complete ? 0 : 1;
}

}  // namespace phyreg::cli
