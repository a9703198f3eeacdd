// SPDX-License-Identifier: MIT
// id: the PHY's identifier, registers 2 and 3, and its parts; and the
// model it is decoded by, and why.
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "cli/Models.h"
#include "render/Identity.h"

#include <phyreg/Concat.h>
#include <phyreg/Number.h>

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
        why = concat("claims ", hex(by ? by->value : 0, 8), "/", hex(by ? by->mask : 0, 8), ": ", claim->file);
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

}  // namespace

int runId(Context& c) {
    Device device = openDevice(c, c.arguments[0]);
    const Model& model = deviceModel(c, device);
    PhyOf phy(c, device, model);
    std::optional<Identity> identity;
    std::string error;
    const bool restored = onPhy(c, phy, [&] { identity = readIdentity(phy, &error); });
    if (!identity) throw Refused(concat("the PHY has no identity (registers 2 and 3): ", error));
    Document document;
    addIdentity(document, *identity);
    document.add(Scalar{"decodedBy", "model", modelCell(c, model, *identity)});
    c.printer.print(document);
    return restored ? 0 : 1;
}

}  // namespace phyreg::cli
