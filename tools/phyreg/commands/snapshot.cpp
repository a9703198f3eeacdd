// SPDX-License-Identifier: MIT
// snapshot: every register of the map off a PHY, and any place named, as a
// dump of the native format that dump, diff and file: read back.
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "render/Identity.h"
#include "render/RecordView.h"

#include <phyreg/Target.h>

#include <algorithm>

namespace phyreg::cli {

namespace {

// The snapshot in JSON: {"device", "phy", "date", "identity", "registers"}.
class Snapshot : public Part {
public:
    explicit Snapshot(Json json) : json_(std::move(json)) {}
    std::string_view key() const override { return ""; }
    void text(std::string&) const override {}
    Json json() const override { return json_; }

private:
    Json json_;
};

}  // namespace

int runSnapshot(Context& c) {
    const std::string date = snapshotDate();
    Device device = openDevice(c, c.arguments[0]);
    const Model& model = deviceModel(c, device, true);
    const std::vector<Target> named = namedTargets(c, model, 1);
    PhyOf phy(c, device, model);
    std::vector<Target> targets = wholeMap(phy);
    for (const Target& t : named) {
        const bool known =
            std::any_of(targets.begin(), targets.end(), [&](const Target& k) { return k.place == t.place; });
        if (!known) targets.push_back(t);
    }
    const DeviceReading reading = readDevice(c, phy, targets, true);
    const int status = reading.complete ? 0 : 1;
    if (!c.settings.json && !c.settings.pretty) {
        c.io.out().write(snapshotText(device, date, reading.identity, reading.records, model));
        return status;
    }
    Json registers = Json::array();
    for (const Record& r : reading.records) registers.push_back(recordJson(r));
    c.printer.print(Snapshot({{"device", device.interface},
                              {"phy", device.phy},
                              {"date", date},
                              {"identity", reading.identity ? identityJson(*reading.identity) : Json(nullptr)},
                              {"registers", std::move(registers)}}));
    return status;
}

}  // namespace phyreg::cli
