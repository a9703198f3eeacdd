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
    Registers(const Device& device, const DeviceReading& reading, bool table)
        : device_(device), identity_(reading.identity), records_(reading.records), again_(reading.again),
          table_(table) {}

    std::string_view key() const override { return ""; }

    void text(std::string& out) const override {
        if (!table_) {
            for (std::size_t i = 0; i < records_.size(); ++i) {
                if (i != 0) out.push_back('\n');
                const std::size_t at = out.size();
                RecordPart(records_[i], readLabels).text(out);
                if (again_[i]) {
                    // The second read, below the first's word.
                    const std::size_t word = out.find("\nword ", at == 0 ? 0 : at - 1);
                    const std::size_t end = out.find('\n', word + 1) + 1;
                    const Record& now = *again_[i];
                    out.insert(end, concat("now      ", now.failed() ? "-" : concat(hex(now.word, 4), " ", decimal(now.word)),
                                           "  ", againSummary(records_[i], now), "\n"));
                }
            }
            return;
        }
        Document document;
        if (identity_) addIdentity(document, *identity_);
        Table table{"registers",
                    {{"entry", "entry"}, {"address", "address"}, {"word", "word"}, {"type", "type"},
                     {"fields", "fields"}},
                    {}};
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const Record& r = records_[i];
            std::string fields = r.modelled() || r.failed() ? fieldsSummary(r) : "";
            if (again_[i]) fields.append(fields.empty() ? "" : "; ").append(againSummary(r, *again_[i]));
            table.rows.push_back({r.description ? textCell(r.description->name) : noneCell(), placeCell(*r.place),
                                  r.failed() ? noneCell() : wordCell(r.word),
                                  textCell(r.modelled() ? r.description->shortName : "-"),
                                  fields.empty() && !r.modelled() ? noneCell("") : textCell(fields)});
        }
        renderText(document.add(std::move(table)), out);
    }

    Json json() const override {
        Json registers = Json::array();
        for (std::size_t i = 0; i < records_.size(); ++i) {
            Json record = recordJson(records_[i]);
            if (again_[i]) record["now"] = recordJson(*again_[i]);  // read again: the latch let go
            registers.push_back(std::move(record));
        }
        return {{"device", device_.interface},
                {"phy", device_.phy},
                {"identity", identity_ ? identityJson(*identity_) : Json(nullptr)},
                {"registers", std::move(registers)}};
    }

private:
    const Device& device_;
    const std::optional<Identity>& identity_;
    const std::vector<Record>& records_;
    const std::vector<std::optional<Record>>& again_;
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
    const DeviceReading reading = readDevice(c, phy, targets, all, !c.settings.once);
    const bool table = all || (targets.size() > 1 && !c.settings.blocks);
    c.printer.print(Registers(device, reading, table));
    return reading.complete ? 0 : 1;
}

}  // namespace phyreg::cli
