// SPDX-License-Identifier: MIT
// read: registers of a PHY by name or place, decoded: one as a block,
// several as a table; the whole map as one table after the PHY's identity.
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "render/Identity.h"
#include "render/RecordView.h"

#include <phyreg/Concat.h>
#include <phyreg/Number.h>
#include <phyreg/Target.h>

namespace phyreg::cli {

namespace {

// What read found: in JSON {"device", "phy", "identity", "registers":
// [record...]}; in text one register as a block (or each, with --long),
// or several as one table, the whole map after the identity.
class Registers : public Part {
public:
    Registers(const Device& device, const std::optional<Identity>& identity, const std::vector<Record>& records,
              bool table)
        : device_(device), identity_(identity), records_(records), table_(table) {}

    std::string_view key() const override { return ""; }

    void text(std::string& out) const override {
        if (!table_) {
            for (std::size_t i = 0; i < records_.size(); ++i) {
                if (i != 0) out.push_back('\n');
                RecordPart(records_[i], readLabels).text(out);
            }
            return;
        }
        Document document;
        if (identity_) addIdentity(document, *identity_);
        Table table{"registers",
                    {{"entry", "entry"}, {"address", "address"}, {"word", "word"}, {"type", "type"},
                     {"fields", "fields"}},
                    {}};
        for (const Record& r : records_) {
            table.rows.push_back({r.description ? textCell(r.description->name) : noneCell(), placeCell(*r.place),
                                  r.failed() ? noneCell() : wordCell(r.word),
                                  textCell(r.modelled() ? r.description->shortName : "-"),
                                  r.modelled() || r.failed() ? textCell(fieldsSummary(r)) : noneCell("")});
        }
        renderText(document.add(std::move(table)), out);
    }

    Json json() const override {
        Json registers = Json::array();
        for (const Record& r : records_) registers.push_back(recordJson(r));
        return {{"device", device_.interface},
                {"phy", device_.phy},
                {"identity", identity_ ? identityJson(*identity_) : Json(nullptr)},
                {"registers", std::move(registers)}};
    }

private:
    const Device& device_;
    const std::optional<Identity>& identity_;
    const std::vector<Record>& records_;
    bool table_;
};

}  // namespace

int runRead(Context& c) {
    Device device = openDevice(c, c.arguments[0]);
    const Model& model = deviceModel(c, device, c.arguments.size() == 1);
    std::vector<Target> targets = namedTargets(c, model, 1);
    const bool all = targets.empty();
    PhyOf phy(c, device, model);
    if (all) targets = wholeMap(phy);
    const DeviceReading reading = readDevice(c, phy, targets, all);
    const bool table = all || (targets.size() > 1 && !c.settings.blocks);
    c.printer.print(Registers(device, reading.identity, reading.records, table));
    return reading.complete ? 0 : 1;
}

}  // namespace phyreg::cli
