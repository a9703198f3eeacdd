// SPDX-License-Identifier: MIT
// write: a PHY's register changed by field (or whole), written back and
// read again; what reached the PHY said first when it stopped midway.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "cli/Errors.h"
#include "render/RecordView.h"

#include <phyreg/Concat.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Signals.h>
#include <phyreg/Target.h>

namespace phyreg::cli {

namespace {

// "warning: copperControl duplex was written 0 and reads back 1".
std::string warningText(const WriteResult& w, const WriteWarning& warning) {
    // The cases run from the narrowest to the widest: a field, then bits outside the fields, then
    // the whole word. The field must be tested first, since a warning that has one returns there
    // and its bits are not looked at.
    const std::string label = labelOf(w.target);
    if (warning.field != nullptr) {
        return concat("warning: ", label, " ", warning.field->name, " was written ", warning.written,
                      " and reads back ", warning.readBack);
    }
    // With a mask of 0x00c0 the text reads "bits 7..6, which no field names, were written ...".
    if (warning.bits != 0) {
        return concat("warning: ", label, " bits ", bitsCell(warning.bits).text,
                      ", which no field names, were written ", warning.written, " and read back ", warning.readBack);
    }
    return concat("warning: ", label, " was written ", warning.written, " and reads back ", warning.readBack);
}

// What a write did: in text the place, the words and the fields that
// changed or read back differently; in JSON {"old", "written", "readBack"
// (records; null for a dry run), "changed", "warnings"}.
class Written : public Part {
public:
    // Holds a reference, so the result must outlive the part; runWrite keeps it in a local until
    // after printing.
    explicit Written(const WriteResult& w) : w_(w) {}

    std::string_view key() const override { return ""; }

    void text(std::string& out) const override {
        const bool dry = w_.dryRun;
        Document document;
        const bool modelled = w_.after.modelled();
        const Description* d = w_.target.description;
        document.add(Scalar{"entry", "entry", d ? textCell(d->name) : noneCell()});
        document.add(Scalar{"address", "address", placeCell(w_.target.place)});
        document.add(Scalar{"type", "type", modelled ? textCell(d->typeName) : noneCell("not modelled")});
        document.add(Scalar{"old", "old", wordCell(w_.old)});
        document.add(Scalar{"written", dry ? "would write" : "written", wordCell(w_.written)});
        if (!dry) document.add(Scalar{"readBack", "read back", wordCell(w_.readBack)});
        if (modelled) {
            std::vector<Column> columns = {{"id", "id"},     {"name", "name"},
                                           {"bits", "bits"}, {"old", "old"},
                                           {"written", dry ? "would write" : "written"}};
            if (!dry) columns.push_back({"readBack", "read back"});
            Table fields{"fields", std::move(columns), {}};
            for (const std::size_t i : w_.shown) {
                const Field& f = *w_.after.fields[i].field;
                std::vector<Cell> cells = {numberCell(static_cast<std::uint64_t>(f.id)), textCell(f.name),
                                           bitsCell(f.mask), textCell(std::string(w_.before.fields[i].text())),
                                           textCell(std::string(w_.after.fields[i].text()))};
                if (!dry) cells.push_back(textCell(std::string(w_.back.fields[i].text())));
                fields.rows.push_back(std::move(cells));
            }
            document.add(std::move(fields));
        }
        renderText(document, out);
    }

    Json json() const override {
        Json changed = Json::array(), warnings = Json::array();
        for (const std::size_t i : w_.shown) changed.push_back(w_.after.fields[i].field->name);
        for (const WriteWarning& warning : w_.warnings) warnings.push_back(warningText(w_, warning));
        return {{"old", recordJson(w_.before)},
                {"written", recordJson(w_.after)},
                {"readBack", w_.dryRun ? Json(nullptr) : recordJson(w_.back)},
                {"changed", std::move(changed)},
                {"warnings", std::move(warnings)}};
    }

private:
    const WriteResult& w_;
};

// A write that stopped: in text "copperControl 0x1340 written" or
// "nothing written"; in JSON {"entry", "address", "written" (the word, or
// null), "error"}.
class Stopped : public Part {
public:
    explicit Stopped(const WriteStopped& e) : e_(e) {}

    std::string_view key() const override { return ""; }
    void text(std::string& out) const override { out.append(e_.reached()).push_back('\n'); }
    Json json() const override {
        const Description* d = e_.target().description;
        return {{"entry", d ? Json(d->name) : Json(nullptr)},
                {"address", jsonOf(placeCell(e_.target().place))},
                {"written", e_.written() ? Json(*e_.written()) : Json(nullptr)},
                {"error", e_.cause()}};
    }

private:
    const WriteStopped& e_;
};

}  // namespace

int runWrite(Context& c) {
    const std::string& target = c.arguments[1];
    const std::size_t eq = target.find('=');
    const bool whole = eq != std::string::npos;
    if (whole && c.arguments.size() > 2) throw UsageError("NAME=WORD writes a whole word: no ATTR=VALUE after it");
    if (!whole && c.arguments.size() < 3) {
        throw UsageError(concat("expected NAME=WORD, or NAME and ATTR=VALUE: ", quote(target)));
    }
    if (c.settings.save && (!c.arguments[0].starts_with("file:") || c.arguments[0] == "file:-")) {
        throw UsageError("--save writes back the file of a file:DUMP device");
    }
    const std::string name = whole ? target.substr(0, eq) : target;
    const std::vector<Assignment> writes = whole ? std::vector<Assignment>() : assignmentArguments(c.arguments, 2);
    const std::optional<std::uint32_t> word = whole ? std::optional(parseWord(target.substr(eq + 1))) : std::nullopt;
    if (word && *word > 0xffff) {  // what no model changes, refused before the device is opened
        throw Refused(concat(tooWide(*word), " (", quote(name), "=WORD)"));
    }
    Device device = openDevice(c, c.arguments[0], c.settings.save && !c.settings.dryRun);
    const Model& model = deviceModel(c, device);
    const std::vector<Target> targets = targetsNamed(model, name);
    if (targets.size() != 1) {
        throw Refused(concat("write takes one register; ", quote(name), " names ", decimal(targets.size())));
    }
    const WriteRequest request{targets.front(), word, writes, c.settings.dryRun};
    checkWrite(request);  // refused before the PHY is touched

    PhyOf phy(c, device, model);
    // A signal that comes during the write waits until what reached the
    // PHY is said; then it ends the tool as it would have.
    const HeldSignals held;
    WriteResult result;
    std::vector<std::string> notPutBack;  // said after what was written
    auto sayNotPutBack = [&] {
        for (const std::string& m : notPutBack) c.io.error(m);
    };
    bool restored = true;
    try {
        restored = phyreg::onPhy(phy, [&] { result = writeRegister(phy, request); },
                                 [&](const std::string& m) { notPutBack.push_back(m); });
    } catch (const WriteStopped& e) {
        c.printer.print(Stopped(e));
        c.io.out().flush();
        c.io.error(e.cause());
        sayNotPutBack();
        return 1;
    }
    if (device.updated && restored) device.save();
    c.printer.print(Written(result));
    c.io.out().flush();
    for (const WriteWarning& w : result.warnings) c.io.error(warningText(result, w));
    if (const std::vector<const Field*> kept = readOnlyChanged(result); !kept.empty()) {
        std::string names;
        for (const Field* f : kept) names.append(names.empty() ? "" : ", ").append(f->name);
        c.io.error(concat("warning: ", labelOf(result.target), " ", hex(result.written, 4), " differs from ",
                          hex(result.old, 4), " in read-only ", kept.size() == 1 ? "field " : "fields ", names,
                          ", which the PHY keeps"));
    }
    sayNotPutBack();
    return result.warnings.empty() && restored ? 0 : 1;
}

}  // namespace phyreg::cli
