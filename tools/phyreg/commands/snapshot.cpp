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
    std::vector<Target> targets = wholeMap();
    for (std::size_t i = 1; i < c.arguments.size(); ++i) {
        for (const Target& t : targetsNamed(c.arguments[i])) {
            const bool known = std::any_of(targets.begin(), targets.end(),
                                           [&](const Target& k) { return k.place == t.place; });
            if (!known) targets.push_back(t);
        }
    }
    Device device = openDevice(c, c.arguments[0]);
    PhyOf phy(c, device);
    Decoder decoder;
    std::optional<Identity> identity;
    std::vector<Record> records;
    const bool restored = onPhy(c, phy, [&] {
        identity = readIdentity(phy);
        records = readRecords(phy, targets, decoder);
    });
    bool failed = !restored;
    for (const Record& r : records) {
        if (r.failed()) c.io.error(r.error);
        failed = failed || r.failed();
    }
    if (!c.settings.json && !c.settings.pretty) {
        c.io.out().write(snapshotText(device, date, identity, records));
        return failed ? 1 : 0;
    }
    Json registers = Json::array();
    for (const Record& r : records) registers.push_back(recordJson(r));
    c.printer.print(Snapshot({{"device", device.interface},
                              {"phy", device.phy},
                              {"date", date},
                              {"identity", identity ? identityJson(*identity) : Json(nullptr)},
                              {"registers", std::move(registers)}}));
    return failed ? 1 : 0;
}

}  // namespace phyreg::cli
