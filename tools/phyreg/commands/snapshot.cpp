// snapshot: every register of the map off a PHY, as a dump of the native
// format that dump, diff and file: read back.
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "render/RecordView.h"

namespace phyreg::cli {

int runSnapshot(Context& c) {
    const std::string date = snapshotDate();
    Device device = openDevice(c, c.arguments[0]);
    PhyOf phy(c, device);
    Decoder decoder;
    std::vector<Record> records;
    const bool restored = onPhy(c, phy, [&] { records = readRecords(phy, wholeMap(), decoder); });
    bool failed = !restored;
    for (const Record& r : records) {
        if (r.failed()) c.io.error(r.error);
        failed = failed || r.failed();
    }
    if (!c.settings.json && !c.settings.pretty) {
        c.io.out().write(snapshotText(device, date, records));
        return failed ? 1 : 0;
    }
    Json registers = Json::array();
    for (const Record& r : records) registers.push_back(recordJson(r));
    class Snapshot : public Part {
    public:
        explicit Snapshot(Json json) : json_(std::move(json)) {}
        std::string_view key() const override { return ""; }
        void text(std::string&) const override {}
        Json json() const override { return json_; }

    private:
        Json json_;
    };
    c.printer.print(Snapshot({{"device", device.interface},
                              {"phy", device.phy},
                              {"date", date},
                              {"registers", std::move(registers)}}));
    return failed ? 1 : 0;
}

}  // namespace phyreg::cli
