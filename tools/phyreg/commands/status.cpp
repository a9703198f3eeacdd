// SPDX-License-Identifier: MIT
// status: the PHY's link in one line, as the engine resolves it
// (phyreg/Link.h): "link up, 1000 Mb/s full duplex, auto-negotiated,
// master", "link down (auto-negotiation enabled, not complete)"; status 3
// without a link.
#include "cli/Commands.h"
#include "cli/Devices.h"
#include "render/Document.h"
#include "render/Printer.h"

#include <phyreg/Concat.h>
#include <phyreg/Link.h>
#include <phyreg/Number.h>

namespace phyreg::cli {

namespace {

std::string speedText(const Link& link) {
    std::string text = link.speed ? concat(decimal(*link.speed), " Mb/s") : "speed unknown";
    if (link.fullDuplex) text.append(*link.fullDuplex ? " full duplex" : " half duplex");
    return text;
}

std::string lineOf(const Link& link) {
    std::string line = link.up ? "link up" : "link down";
    if (link.up && !link.latchedUp) line.append(" (down since the last read)");
    if (!link.up && link.latchedUp) line.append(" (up at the last read)");
    if (!link.up) {
        if (!link.autoNegotiation) return concat(line, " (auto-negotiation disabled", link.speed ? ", forced " : "",
                                                 link.speed ? speedText(link) : "", ")");
        return concat(line, " (auto-negotiation enabled, ", link.complete ? "complete" : "not complete", ")");
    }
    line.append(", ").append(speedText(link));
    line.append(link.autoNegotiation ? ", auto-negotiated" : ", forced");
    if (link.master) line.append(*link.master ? ", master" : ", slave");
    if (link.masterSlaveFault) line.append(", MASTER-SLAVE configuration fault");
    return line;
}

Json jsonOf(const Link& link) {
    auto optional = [](const auto& v) { return v ? Json(*v) : Json(nullptr); };
    return {{"link", link.up},
            {"latchedLink", link.latchedUp},
            {"autoNegotiation", {{"enabled", link.autoNegotiation}, {"complete", link.complete}}},
            {"speed", optional(link.speed)},
            {"duplex", link.fullDuplex ? Json(*link.fullDuplex ? "full" : "half") : Json(nullptr)},
            {"masterSlave", link.master ? Json(*link.master ? "master" : "slave") : Json(nullptr)},
            {"masterSlaveFault", link.masterSlaveFault},
            {"speedFrom", link.speedFrom.empty() ? Json(nullptr) : Json(link.speedFrom)},
            {"clause45", link.clause45},
            {"text", lineOf(link)}};
}

class LinkLine : public Part {
public:
    explicit LinkLine(const Link& link) : link_(link) {}
    std::string_view key() const override { return ""; }
    void text(std::string& out) const override { out.append(lineOf(link_)).push_back('\n'); }
    Json json() const override { return jsonOf(link_); }

private:
    const Link& link_;
};

}  // namespace

int runStatus(Context& c) {
    Device device = openDevice(c, c.arguments[0]);
    const Model& model = deviceModel(c, device, true);
    PhyOf phy(c, device, model);
    Link link;
    const bool restored = onPhy(c, phy, [&] {
        checkPhyAnswers(c, phy);
        link = readLink(phy);
    });
    Document document;
    document.add(std::make_unique<const LinkLine>(link));
    c.printer.print(document);
    if (!restored) return 1;
    return link.up ? 0 : 3;
}

}  // namespace phyreg::cli
