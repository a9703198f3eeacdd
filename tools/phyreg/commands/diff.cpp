// SPDX-License-Identifier: MIT
// diff: two dumps compared register by register, as diff compares files.
#include "cli/Commands.h"
#include "cli/DumpMessages.h"
#include "cli/Errors.h"
#include "cli/Models.h"
#include "render/RecordView.h"

#include <phyreg/Concat.h>
#include <phyreg/Diff.h>
#include <phyreg/Number.h>
#include <phyreg/Phy.h>

namespace phyreg::cli {

namespace {

constexpr int same = 0, different = 1, trouble = 2;

// Every word of a dump by place, its format recognised and its refused
// lines said.
LoadedDump load(Context& c, std::string_view file) {
    const auto source = c.io.open(file);
    LoadedDump dump = LoadedDump::read(*source, c.settings.dump);
    sayRecognised(c, dump.name, dump.format, dump.options, dump.recognisedAt);
    sayRefusals(c, dump.name, dump.refusals, dump.refused);
    return dump;
}

// One register that differs: a line a changed field in text, one object
// in JSON.
class Change : public Part {
public:
    Change(const Difference& d, const LoadedDump& a, const LoadedDump& b) : d_(d), a_(a), b_(b) {}

    std::string_view key() const override { return ""; }

    void text(std::string& out) const override {
        const Record& any = d_.old ? *d_.old : *d_.now;
        const std::string_view type = any.modelled() ? std::string_view(any.description->shortName) : "-";
        const std::string lead = concat(d_.place.text(), " ", type, " ");
        auto line = [&](std::string_view what, std::string_view before, std::string_view after) {
            out.append(lead).append(what).append(" ").append(before).append(after.empty() ? "" : " -> ");
            out.append(after).push_back('\n');
        };
        if (!d_.old || !d_.now) {
            line(concat("only in ", (d_.now ? b_ : a_).name), hex(any.word, 4), "");
            return;
        }
        for (const std::size_t i : d_.changed) {
            line(d_.old->fields[i].field->name, d_.old->fields[i].text(), d_.now->fields[i].text());
        }
        if (d_.changed.empty()) line("word", hex(d_.old->word, 4), hex(d_.now->word, 4));
    }

    Json json() const override {
        Json changed = Json::array();
        for (const std::size_t i : d_.changed) changed.push_back(d_.old->fields[i].field->name);
        return {{"address", jsonOf(placeCell(d_.place))},
                {"old", d_.old ? recordJson(*d_.old) : Json(nullptr)},
                {"new", d_.now ? recordJson(*d_.now) : Json(nullptr)},
                {"changed", std::move(changed)}};
    }

private:
    const Difference& d_;
    const LoadedDump& a_;
    const LoadedDump& b_;
};

// Dumps of two PHYs, told by their identifiers (registers 2 and 3): in
// text "identifier 0x12345678 -> 0x12345679: not the same PHY", in JSON
// {"identifier": {"old", "new"}}.
class OtherPhy : public Part {
public:
    OtherPhy(const Identity& a, const Identity& b) : a_(a), b_(b) {}

    std::string_view key() const override { return ""; }

    void text(std::string& out) const override {
        out.append(concat("identifier ", hex(a_.identifier, 8), " -> ", hex(b_.identifier, 8),
                          ": not the same PHY\n"));
    }

    Json json() const override { return {{"identifier", {{"old", a_.identifier}, {"new", b_.identifier}}}}; }

private:
    Identity a_, b_;
};

}  // namespace

int runDiff(Context& c) {
    if (c.arguments[0] == "-" && c.arguments[1] == "-") throw UsageError("diff reads standard input for one dump only");
    LoadedDump a, b;
    try {
        a = load(c, c.arguments[0]);
        b = load(c, c.arguments[1]);
    } catch (const PageNotApplicable&) {
        throw;
    } catch (const Refused& e) {
        c.io.error(e.what());
        return trouble;
    }
    if (a.refused != 0 || b.refused != 0) return trouble;  // nothing compared with a broken dump
    const std::optional<Identity> first = identityOf(a), second = identityOf(b);
    const std::vector<Difference> differences = diff(a, b, modelFor(c, first), modelFor(c, second));
    if (first && second && first->identifier != second->identifier) c.printer.printLines(OtherPhy(*first, *second));
    for (const Difference& d : differences) c.printer.printLines(Change(d, a, b));
    return differences.empty() ? same : different;
}

}  // namespace phyreg::cli
