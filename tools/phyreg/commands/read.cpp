// read: registers of a PHY by name, decoded; the whole map as one table.
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "render/RecordView.h"

#include <phyreg/Concat.h>
#include <phyreg/Names.h>
#include <phyreg/Number.h>

namespace phyreg::cli {

namespace {

// "speed='copperSpeed1000m' link=1 temperature=35 valid=True": the fields
// whose bits are not zero, then the computed values; a register that could
// not be read, its message.
std::string fieldsText(const Record& r) {
    if (r.failed()) return r.error;
    std::string text;
    auto add = [&](std::string_view name, std::string_view value) {
        if (!text.empty()) text.push_back(' ');
        text.append(name).append("=").append(value);
    };
    for (const FieldValue& f : r.fields) {
        if (f.number != 0) add(f.layout->name, f.text());
    }
    for (const ComputedValue& v : r.computed) add(v.layout->name, v.text);
    return text;
}

// What read found: in JSON {"device", "phy", "registers": [record...]}; in
// text a block a register by name, or the whole map as one table.
class Registers : public Part {
public:
    Registers(const Device& device, const std::vector<Record>& records, bool table)
        : device_(device), records_(records), table_(table) {}

    std::string_view key() const override { return ""; }

    void text(std::string& out) const override {
        if (!table_) {
            for (std::size_t i = 0; i < records_.size(); ++i) {
                if (i != 0) out.push_back('\n');
                RecordPart(records_[i], readLabels).text(out);
            }
            return;
        }
        Table table{"registers",
                    {{"entry", "entry"}, {"address", "address"}, {"word", "word"}, {"type", "type"},
                     {"fields", "fields"}},
                    {}};
        for (const Record& r : records_) {
            table.rows.push_back({textCell(r.entry->name), placeCell(r.place->page, r.place->offset),
                                  r.failed() ? noneCell() : wordCell(r.word), textCell(acceptedName(r.type)),
                                  r.type || r.failed() ? textCell(fieldsText(r)) : noneCell("")});
        }
        renderText(Document().add(std::move(table)), out);
    }

    Json json() const override {
        Json registers = Json::array();
        for (const Record& r : records_) registers.push_back(recordJson(r));
        return {{"device", device_.interface}, {"phy", device_.phy}, {"registers", std::move(registers)}};
    }

private:
    const Device& device_;
    const std::vector<Record>& records_;
    bool table_;
};

}  // namespace

int runRead(Context& c) {
    std::vector<const Entry*> entries;
    for (std::size_t i = 1; i < c.arguments.size(); ++i) entries.push_back(&placedEntry(c.arguments[i]));
    const bool all = entries.empty();
    if (all) entries = wholeMap();
    Device device = openDevice(c, c.arguments[0]);
    PhyOf phy(c, device);
    Decoder decoder;
    std::vector<Record> records;
    const bool restored = onPhy(c, phy, [&] { records = readRecords(phy, entries, decoder); });
    c.printer.print(Registers(device, records, all));
    bool failed = !restored;
    for (const Record& r : records) {
        if (r.failed()) c.io.error(r.error);
        failed = failed || r.failed();
    }
    return failed ? 1 : 0;
}

}  // namespace phyreg::cli
