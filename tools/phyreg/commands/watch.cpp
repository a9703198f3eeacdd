// SPDX-License-Identifier: MIT
// watch: registers of a PHY read every interval, a line for each that
// changed, until the count is reached or the tool is interrupted.
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "render/RecordView.h"

#include <phyreg/Concat.h>
#include <phyreg/Names.h>
#include <phyreg/Number.h>
#include <phyreg/Target.h>
#include <phyreg/Watch.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace phyreg::cli {

namespace {

// "2026-12-25T05:00:01.002Z": now, in UTC, to the millisecond.
std::string timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the fraction belongs to the second printed
    // before it.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    char date[32];
    gmtime_r(&seconds, &utc);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
    // Adding 1000 and dropping the first digit keeps the leading zeros: 2 becomes 1002, then
    // "002".
    std::string text = concat(date, ".", decimal(static_cast<std::uint64_t>(millis) + 1000).substr(1), "Z");
    return text;
}

// One change: in text "TIME PLACE ENTRY OLD -> NEW FIELD OLD -> NEW, ..."
// (the first reading "TIME PLACE ENTRY WORD FIELD=VALUE..."); in JSON
// {"time", "address", "old", "new", "changed"}.
class Changed : public Part {
public:
    // Keeps a reference to the difference, not a copy, so the difference must outlive the part.
    // runWatch prints each part while its list of changes is still alive.
    Changed(std::string time, const Difference& d) : time_(std::move(time)), d_(d) {}

    std::string_view key() const override { return ""; }

    void text(std::string& out) const override {
        const Record& now = *d_.now;
        out.append(concat(time_, " ", d_.place.text(), " ", now.description ? std::string_view(now.description->name) : "-"));
        auto word = [](const Record& r) { return r.failed() ? std::string("-") : hex(r.word, 4); };
        if (!d_.old) {
            out.append(" ").append(word(now));
            if (!now.failed()) {
                const std::string fields = fieldsSummary(now);
                if (!fields.empty()) out.append(" ").append(fields);
            }
        } else {
            out.append(concat(" ", word(*d_.old), " -> ", word(now)));
            const char* between = " ";
            for (const std::size_t i : d_.changed) {
                out.append(concat(between, d_.old->fields[i].field->name, " ", d_.old->fields[i].text(), " -> ",
                                  now.fields[i].text()));
                between = ", ";
            }
        }
        if (now.failed()) out.append(concat(" ", now.error));
        out.push_back('\n');
    }

    Json json() const override {
        Json changed = Json::array();
        for (const std::size_t i : d_.changed) changed.push_back(d_.now->fields[i].field->name);
        return {{"time", time_},
                {"address", jsonOf(placeCell(d_.place))},
                {"old", d_.old ? recordJson(*d_.old) : Json(nullptr)},
                {"new", recordJson(*d_.now)},
                {"changed", std::move(changed)}};
    }

private:
    std::string time_;
    const Difference& d_;
};

}  // namespace

int runWatch(Context& c) {
    Device device = openDevice(c, c.arguments[0]);
    const bool whole = c.arguments.size() == 1;
    const Model& model = deviceModel(c, device, whole);
    std::vector<Target> targets = namedTargets(c, model, 1);
    PhyOf phy(c, device, model);
    if (whole) {
        onPhy(c, phy, [&] { checkPhyAnswers(c, phy); });
        targets = wholeMap(phy);
    }
    Watch watch(std::move(targets));
    bool restored = true, complete = true;  // every register put back, and read at every reading
    for (std::uint64_t n = 0; c.settings.count == 0 || n < c.settings.count; ++n) {
        if (n != 0) std::this_thread::sleep_for(std::chrono::milliseconds(c.settings.interval));
        const std::vector<Difference> changes =
            watch.next(phy, [&](const std::string& message) {
                c.io.error(message);
                restored = false;
            });
        const std::string time = timestamp();
        for (const Difference& d : changes) {
            c.printer.printLines(Changed(time, d));
            complete = complete && !d.now->failed();
        }
        c.io.out().flush();  // each reading as it is made
    }
    return restored && complete ? 0 : 1;
}

}  // namespace phyreg::cli
