// SPDX-License-Identifier: MIT
#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Link.h>
#include <phyreg/Model.h>
#include <phyreg/Record.h>

#include <Qim/Exception.h>

#include <exception>
#include <functional>

namespace phyreg {

namespace {

// The standard's registers of a PHY, read and decoded as the standard
// names their fields.
class Standard {
public:
    explicit Standard(Phy& phy) : phy_(phy), decoder_(*standardModel()) {}

    // The register named `name`; Refused with why it could not be read.
    Record read(std::string_view name) {
        const Description& d = *standardModel()->named(name);
        std::uint16_t word = 0;
        try {
            word = phy_.readWord(*d.place());
        } catch (const Qim::Exception& e) {
            throw Refused(concat(d.place()->text(), " (", d.name, "): ", e.message().view()));
        } catch (const std::exception& e) {
            throw Refused(concat(d.place()->text(), " (", d.name, "): ", e.what()));
        }
        return decoder_.decode(d, word);
    }
    // The same, or none when it cannot be read.
    std::optional<Record> tryRead(std::string_view name) {
        try {
            return read(name);
        } catch (const Refused&) {
            return std::nullopt;
        }
    }

private:
    Phy& phy_;
    Decoder decoder_;
};

bool bit(const Record& r, std::string_view field) { return r.field(field)->number != 0; }

// The highest ability two registers (an advertisement and the link
// partner's) have in common, of `abilities` in order: its speed and duplex.
struct Ability {
    std::string_view ours, theirs;  // the fields of each register
    unsigned speed;
    bool fullDuplex;
};
// A copy: the list is the caller's temporary.
std::optional<Ability> highestCommon(const Record& ours, const Record& theirs, std::initializer_list<Ability> abilities) {
    for (const Ability& a : abilities) {
        if (bit(ours, a.ours) && bit(theirs, a.theirs)) return a;
    }
    return std::nullopt;
}

// The link as latched and as now: each register read twice, the link up
// where every one's field is; the second reads.
std::vector<Record> readLinkStatus(Link& link, Standard& standard,
                                   std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    std::vector<Record> now;
    link.latchedUp = link.up = true;
    for (const auto& [name, field] : fields) link.latchedUp = bit(standard.read(name), field) && link.latchedUp;
    for (const auto& [name, field] : fields) {
        now.push_back(standard.read(name));
        link.up = bit(now.back(), field) && link.up;
    }
    return now;
}

// The family's copper specific status, where the PHY's model decodes it:
// its resolved speed.
std::optional<unsigned> familySpeed(Phy& phy) {
    const Description* d = phy.model().at(Place(0, 17));
    const Description* family = builtin().named("CopperStatus1");
    if (d == nullptr || family == nullptr || d->type == nullptr || d->type != family->type) return std::nullopt;
    std::uint16_t word = 0;
    try {
        word = phy.readWord(Place(0, 17));
    } catch (...) {
        return std::nullopt;
    }
    const Record r = Decoder(phy.model()).decode(*d, word);
    if (!bit(r, "speedResolved")) return std::nullopt;
    static constexpr unsigned speeds[] = {10, 100, 1000};
    const std::uint32_t n = r.field("speed")->number;
    return n < 3 ? std::optional<unsigned>(speeds[n]) : std::nullopt;
}

void clause22(Phy& phy, Link& link) {
    Standard standard(phy);
    const Record status = readLinkStatus(link, standard, {{"basicStatus", "linkStatus"}}).front();
    const Record control = standard.read("basicControl");
    link.autoNegotiation = bit(control, "anEnable");
    link.complete = link.autoNegotiation && bit(status, "anComplete");
    if (!link.autoNegotiation) {
        const bool s1000 = bit(control, "speed1000"), s100 = bit(control, "speed100");
        if (!(s1000 && s100)) link.speed = s1000 ? 1000 : s100 ? 100 : 10;  // both set is reserved
        link.fullDuplex = bit(control, "fullDuplex");
        link.speedFrom = "forced";
        return;
    }
    if (!link.complete) return;
    // 1000BASE-T where the extended status says the PHY has it.
    bool gigabit = false;
    if (bit(status, "extendedStatus")) {
        if (const auto extended = standard.tryRead("extendedStatus")) {
            gigabit = bit(*extended, "able1000BaseTFull") || bit(*extended, "able1000BaseTHalf");
        }
    }
    std::optional<Ability> common;
    if (gigabit) {
        const Record msControl = standard.read("masterSlaveControl"), msStatus = standard.read("masterSlaveStatus");
        common = highestCommon(msControl, msStatus,
                               {{"full1000", "partnerFull1000", 1000, true}, {"half1000", "partnerHalf1000", 1000, false}});
        link.masterSlaveFault = bit(msStatus, "configurationFault");
        if (common && !link.masterSlaveFault) link.master = bit(msStatus, "master");
    }
    if (!common) {
        const Record ours = standard.read("anAdvertisement"), theirs = standard.read("anLinkPartnerAbility");
        common = highestCommon(ours, theirs,
                               {{"full100", "full100", 100, true},
                                {"base100T4", "base100T4", 100, false},
                                {"half100", "half100", 100, false},
                                {"full10", "full10", 10, true},
                                {"half10", "half10", 10, false}});
    }
    if (common) {
        link.speed = common->speed;
        link.fullDuplex = common->fullDuplex;
        link.speedFrom = "auto-negotiation";
    }
    if (const auto resolved = familySpeed(phy)) {
        link.speed = *resolved;
        link.speedFrom = "copper specific status";
    }
}

// The PMA/PMD's speed selection, 1.0.
void pmaSpeed(const Record& control, Link& link) {
    const bool s1000 = bit(control, "speed1000"), s100 = bit(control, "speed100");
    if (s1000 && s100) {
        static constexpr unsigned speeds[] = {10000, 0, 40000, 100000, 25000, 50000, 2500, 5000};
        const std::uint32_t n = control.field("speed")->number;
        if (n < 8 && speeds[n] != 0) link.speed = speeds[n];
    } else {
        link.speed = s1000 ? 1000 : s100 ? 100 : 10;
    }
    if (link.speed && *link.speed > 1000) link.fullDuplex = true;  // full duplex alone above 1000 Mb/s
}

void clause45(Phy& phy, Link& link) {
    link.clause45 = true;
    Standard standard(phy);
    const std::optional<std::uint32_t> present = devicesInPackage(phy, {1, 3, 4, 7});
    const bool phyXs = present && (*present >> 4 & 1) != 0;
    if (phyXs) {
        readLinkStatus(link, standard, {{"pmaStatus1", "receiveLink"}, {"pcsStatus1", "receiveLink"},
                                        {"phyXsStatus1", "transmitLink"}});
    } else {
        readLinkStatus(link, standard, {{"pmaStatus1", "receiveLink"}, {"pcsStatus1", "receiveLink"}});
    }
    const bool an = !present || (*present >> 7 & 1) != 0;
    if (an) {
        const Record control = standard.read("anControl1"), status = standard.read("anStatus1");
        link.autoNegotiation = bit(control, "anEnable");
        link.complete = link.autoNegotiation && bit(status, "anComplete");
    }
    if (link.autoNegotiation) {
        if (!link.complete) return;
        const Record ours = standard.read("anMultiGigControl"), theirs = standard.read("anMultiGigStatus");
        const std::optional<Ability> common = highestCommon(ours, theirs,
                                                            {{"adv10G", "partner10G", 10000, true},
                                                             {"adv5G", "partner5G", 5000, true},
                                                             {"adv2_5G", "partner2_5G", 2500, true}});
        if (common) {
            link.speed = common->speed;
            link.fullDuplex = true;
            link.speedFrom = "auto-negotiation";
            link.masterSlaveFault = bit(theirs, "configurationFault");
            if (!link.masterSlaveFault) link.master = bit(theirs, "master");
            return;
        }
        // Below the multi-gigabit speeds: as the PMA/PMD runs.
        pmaSpeed(standard.read("pmaControl1"), link);
        link.speedFrom = "auto-negotiation";
        return;
    }
    pmaSpeed(standard.read("pmaControl1"), link);
    link.speedFrom = "forced";
}

}  // namespace

Link readLink(Phy& phy) {
    Link link;
    if (phy.clause45()) clause45(phy, link);
    else clause22(phy, link);
    return link;
}

}  // namespace phyreg
