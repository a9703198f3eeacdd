// SPDX-License-Identifier: MIT
// The standard's model, ieee802.3, held to the kernel's <linux/mii.h> and
// <linux/mdio.h>: every register number of theirs is a place of the
// model's, every bit of theirs one of a field (a mask of several bits the
// union of whole fields), every value an enumerator of its field; what is
// left out is left out by name, with why.  A constant of a newer header
// that the model does not place fails by its name.
#include <phyreg/Model.h>
#include <phyreg/Record.h>

#include <linux/mdio.h>
#include <linux/mii.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace phyreg;

namespace {

struct Constant {
    std::string_view name;
    std::uint32_t value;
    std::string_view header;
};

const Constant constants[] = {
#include "KernelConstants.inc"
};

// What a constant is to the model.
enum class Kind {
    reg,     // a register's number, at each of `at` (a device; 0 for Clause 22)
    device,  // a device's number: the model has registers of it
    bits,    // bits of the registers `at`
    value,   // a value of `fields` of the registers `at`
    leftOut  // none of the model's, for `why`
};

struct Rule {
    std::string_view name;  // a name, or a prefix ending in '_' or '*'
    Kind kind;
    std::vector<Place> at = {};  // for reg: the devices; else the registers
    std::vector<std::string_view> fields = {};
    std::string_view why = {};
};

std::vector<Place> devices(std::initializer_list<unsigned> ds, unsigned reg) {
    std::vector<Place> at;
    for (unsigned d : ds) at.push_back(Place::mmd(d, reg));
    return at;
}
const std::vector<Place> c22 = {Place(0, 0)};  // a register number of Clause 22: the place is the value
std::vector<Place> numbered(std::initializer_list<unsigned> ds) { return devices(ds, 0); }

const std::string_view reserved = "a reserved bit", composite = "a composite of bits that fields already cover";
const std::string_view otherMeaning = "the bit's meaning for 1000BASE-X or SGMII, not for BASE-T";
const std::string_view makers = "registers 16 to 31 are the maker's, not the standard's";
const std::string_view noDevice = "a device the model has no registers of (WIS, DTE XS, TC, vendor)";
const std::string_view notModelled =
    "of a register the model leaves out (10GBASE-R/X, BASE-T1, 10BASE-T1L, XENPAK LASI, 10GBASE-T power and SNR, "
    "lane state, THP bypass)";

// First match wins: names before prefixes, longer prefixes first.
const std::vector<Rule> rules = {
    // Register numbers.
    {"MII_BMCR", Kind::reg, c22},
    {"MII_BMSR", Kind::reg, c22},
    {"MII_PHYSID1", Kind::reg, c22},
    {"MII_PHYSID2", Kind::reg, c22},
    {"MII_ADVERTISE", Kind::reg, c22},
    {"MII_LPA", Kind::reg, c22},
    {"MII_EXPANSION", Kind::reg, c22},
    {"MII_CTRL1000", Kind::reg, c22},
    {"MII_STAT1000", Kind::reg, c22},
    {"MII_MMD_CTRL", Kind::reg, c22},
    {"MII_MMD_DATA", Kind::reg, c22},
    {"MII_ESTATUS", Kind::reg, c22},
    {"MDIO_CTRL1", Kind::reg, numbered({1, 3, 4, 7})},
    {"MDIO_STAT1", Kind::reg, numbered({1, 3, 4, 7})},
    {"MDIO_DEVID1", Kind::reg, numbered({1, 3, 4, 7})},
    {"MDIO_DEVID2", Kind::reg, numbered({1, 3, 4, 7})},
    {"MDIO_DEVS1", Kind::reg, numbered({1, 3, 4, 7})},
    {"MDIO_DEVS2", Kind::reg, numbered({1, 3, 4, 7})},
    {"MDIO_PKGID1", Kind::reg, numbered({1, 3, 4, 7})},
    {"MDIO_PKGID2", Kind::reg, numbered({1, 3, 4, 7})},
    {"MDIO_SPEED", Kind::reg, numbered({1, 3, 4})},
    {"MDIO_STAT2", Kind::reg, numbered({1, 3, 4})},
    {"MDIO_CTRL2", Kind::reg, numbered({1, 3})},
    {"MDIO_PMA_TXDIS", Kind::reg, numbered({1})},
    {"MDIO_PMA_RXDET", Kind::reg, numbered({1})},
    {"MDIO_PMA_EXTABLE", Kind::reg, numbered({1})},
    {"MDIO_PMA_NG_EXTABLE", Kind::reg, numbered({1})},
    {"MDIO_PMA_10GBT_SWAPPOL", Kind::reg, numbered({1})},
    {"MDIO_PCS_EEE_ABLE", Kind::reg, numbered({3})},
    {"MDIO_PCS_EEE_ABLE2", Kind::reg, numbered({3})},
    {"MDIO_PCS_EEE_WK_ERR", Kind::reg, numbered({3})},
    {"MDIO_PCS_10GBRT_STAT1", Kind::reg, numbered({3})},
    {"MDIO_PCS_10GBRT_STAT2", Kind::reg, numbered({3})},
    {"MDIO_AN_ADVERTISE", Kind::reg, numbered({7})},
    {"MDIO_AN_LPA", Kind::reg, numbered({7})},
    {"MDIO_AN_EEE_ADV", Kind::reg, numbered({7})},
    {"MDIO_AN_EEE_LPABLE", Kind::reg, numbered({7})},
    {"MDIO_AN_EEE_ADV2", Kind::reg, numbered({7})},
    {"MDIO_AN_EEE_LPABLE2", Kind::reg, numbered({7})},
    {"MDIO_AN_10GBT_CTRL", Kind::reg, numbered({7})},
    {"MDIO_AN_10GBT_STAT", Kind::reg, numbered({7})},
    {"MII_DCOUNTER", Kind::leftOut, {}, {}, makers},
    {"MII_FCSCOUNTER", Kind::leftOut, {}, {}, makers},
    {"MII_NWAYTEST", Kind::leftOut, {}, {}, makers},
    {"MII_RERRCOUNTER", Kind::leftOut, {}, {}, makers},
    {"MII_SREVISION", Kind::leftOut, {}, {}, makers},
    {"MII_RESV1", Kind::leftOut, {}, {}, makers},
    {"MII_LBRERROR", Kind::leftOut, {}, {}, makers},
    {"MII_PHYADDR", Kind::leftOut, {}, {}, makers},
    {"MII_RESV2", Kind::leftOut, {}, {}, makers},
    {"MII_TPISTATUS", Kind::leftOut, {}, {}, makers},
    {"MII_NCONFIG", Kind::leftOut, {}, {}, makers},
    {"MDIO_MMD_PMAPMD", Kind::device},
    {"MDIO_MMD_PCS", Kind::device},
    {"MDIO_MMD_PHYXS", Kind::device},
    {"MDIO_MMD_AN", Kind::device},
    {"MDIO_MMD_WIS", Kind::leftOut, {}, {}, noDevice},
    {"MDIO_MMD_DTEXS", Kind::leftOut, {}, {}, noDevice},
    {"MDIO_MMD_TC", Kind::leftOut, {}, {}, noDevice},
    {"MDIO_MMD_C22EXT", Kind::leftOut, {}, {}, noDevice},
    {"MDIO_MMD_VEND1", Kind::leftOut, {}, {}, noDevice},
    {"MDIO_MMD_VEND2", Kind::leftOut, {}, {}, noDevice},
    {"MDIO_PHYXS_LNSTAT", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_CTRL2", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_10GBT_TXPWR", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_10GBT_SNR", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_10GBR_FSRT_CSR", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_10GBR_FECABLE", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PCS_10GBX_STAT1", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_B10L_PMA_CTRL", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_10T1L_STAT", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PCS_10T1L_CTRL", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_PMD_BT1", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_PMD_BT1_CTRL", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_T1_CTRL", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_T1_STAT", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_T1_ADV_L", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_T1_ADV_M", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_T1_ADV_H", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_T1_LP_L", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_T1_LP_M", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_T1_LP_H", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_LASI_RXCTRL", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_LASI_TXCTRL", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_LASI_CTRL", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_LASI_RXSTAT", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_LASI_TXSTAT", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_LASI_STAT", Kind::leftOut, {}, {}, notModelled},

    // Values of fields.
    {"BMCR_SPEED10", Kind::leftOut, {}, {}, "10 Mb/s is no bit: both speed bits clear (speed100, speed1000)"},
    {"ADVERTISE_CSMA", Kind::value, {Place(0, 4), Place::mmd(7, 16)}, {"selector"}},
    {"MII_MMD_CTRL_ADDR", Kind::value, {Place(0, 13)}, {"function"}},
    {"MII_MMD_CTRL_NOINCR", Kind::value, {Place(0, 13)}, {"function"}},
    {"MII_MMD_CTRL_INCR_RDWT", Kind::value, {Place(0, 13)}, {"function"}},
    {"MII_MMD_CTRL_INCR_ON_WT", Kind::value, {Place(0, 13)}, {"function"}},
    {"MDIO_CTRL1_SPEED10G", Kind::value, {Place::mmd(1, 0), Place::mmd(3, 0), Place::mmd(4, 0)}, {"speed100", "speed1000", "speed"}},
    {"MDIO_CTRL1_SPEED10P2B", Kind::value, {Place::mmd(1, 0), Place::mmd(3, 0)}, {"speed100", "speed1000", "speed"}},
    {"MDIO_CTRL1_SPEED2_5G", Kind::value, {Place::mmd(1, 0), Place::mmd(3, 0)}, {"speed100", "speed1000", "speed"}},
    {"MDIO_CTRL1_SPEED5G", Kind::value, {Place::mmd(1, 0), Place::mmd(3, 0)}, {"speed100", "speed1000", "speed"}},
    {"MDIO_PMA_CTRL2_TYPE", Kind::leftOut, {}, {}, "the 4 bits of 802.3-2008: the PMA/PMD type is 1.7.5:0 since 2.5GBASE-T"},
    {"MDIO_PMA_CTRL2_*", Kind::value, {Place::mmd(1, 7)}, {"type"}},
    {"MDIO_PCS_CTRL2_TYPE", Kind::leftOut, {}, {}, "the 2 bits of 802.3-2008: the PCS type is 3.7.3:0 since 40GBASE-R"},
    {"MDIO_PCS_CTRL2_*", Kind::value, {Place::mmd(3, 7)}, {"type"}},
    {"MDIO_STAT2_DEVPRST_VAL", Kind::value, {Place::mmd(1, 8), Place::mmd(3, 8), Place::mmd(4, 8)}, {"devicePresent"}},

    // Bits left out.
    {"BMCR_RESV", Kind::leftOut, {}, {}, reserved},
    {"BMSR_RESV", Kind::leftOut, {}, {}, reserved},
    {"ADVERTISE_RESV", Kind::leftOut, {}, {}, reserved},
    {"LPA_RESV", Kind::leftOut, {}, {}, reserved},
    {"EXPANSION_RESV", Kind::leftOut, {}, {}, reserved},
    {"ADVERTISE_FULL", Kind::leftOut, {}, {}, composite},
    {"ADVERTISE_ALL", Kind::leftOut, {}, {}, composite},
    {"LPA_DUPLEX", Kind::leftOut, {}, {}, composite},
    {"LPA_100", Kind::leftOut, {}, {}, composite},
    {"ADVERTISE_1000X*", Kind::leftOut, {}, {}, otherMeaning},
    {"LPA_1000X*", Kind::leftOut, {}, {}, otherMeaning},
    {"ADVERTISE_SGMII", Kind::leftOut, {}, {}, otherMeaning},
    {"LPA_SGMII*", Kind::leftOut, {}, {}, otherMeaning},
    {"MDIO_CTRL1_FULLDPLX", Kind::leftOut, {}, {}, "Clause 45's control 1 has no duplex: the bit is reserved"},
    {"MDIO_PHYXS_LNSTAT_*", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_10GBT_TXPWR_*", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_10GBT_SNR_*", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_10GBR_*", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_10T1L_*", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PCS_10T1L_*", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_PMD_BT1_*", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_T1_*", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_AN_THP_*", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PMA_LASI_*", Kind::leftOut, {}, {}, notModelled},
    {"MDIO_PHY_ID_*", Kind::leftOut, {}, {}, "the ioctl's phy_id, not a register"},
    {"MDIO_USXGMII_*", Kind::leftOut, {}, {}, "the USXGMII in-band word, not a register"},

    // Bits, by register.
    {"BMCR_*", Kind::bits, {Place(0, 0)}},
    {"BMSR_*", Kind::bits, {Place(0, 1)}},
    {"ADVERTISE_1000FULL", Kind::bits, {Place(0, 9)}},
    {"ADVERTISE_1000HALF", Kind::bits, {Place(0, 9)}},
    {"ADVERTISE_*", Kind::bits, {Place(0, 4), Place::mmd(7, 16)}},
    {"LPA_1000*", Kind::bits, {Place(0, 10)}},
    {"LPA_*", Kind::bits, {Place(0, 5), Place::mmd(7, 19)}},
    {"EXPANSION_*", Kind::bits, {Place(0, 6)}},
    {"ESTATUS_*", Kind::bits, {Place(0, 15)}},
    {"CTL1000_*", Kind::bits, {Place(0, 9)}},
    {"MII_MMD_CTRL_*", Kind::bits, {Place(0, 13)}},
    {"MDIO_CTRL1_RESET", Kind::bits, devices({1, 3, 4, 7}, 0)},
    {"MDIO_CTRL1_*", Kind::bits, devices({1, 3, 4}, 0)},
    {"MDIO_PMA_CTRL1_*", Kind::bits, devices({1}, 0)},
    {"MDIO_PCS_CTRL1_*", Kind::bits, devices({3}, 0)},
    {"MDIO_PHYXS_CTRL1_*", Kind::bits, devices({4}, 0)},
    {"MDIO_AN_CTRL1_*", Kind::bits, devices({7}, 0)},
    {"MDIO_STAT1_LSTATUS", Kind::bits, devices({1, 3, 4, 7}, 1)},
    {"MDIO_STAT1_*", Kind::bits, devices({1, 3, 4}, 1)},
    {"MDIO_AN_STAT1_*", Kind::bits, devices({7}, 1)},
    {"MDIO_SPEED_*", Kind::bits, devices({1, 3, 4}, 4)},
    {"MDIO_PMA_SPEED_*", Kind::bits, devices({1}, 4)},
    {"MDIO_PCS_SPEED_*", Kind::bits, devices({3}, 4)},
    {"MDIO_DEVS_*", Kind::bits, devices({1, 3, 4, 7}, 5)},  // and x.6 for the upper 16 bits
    {"MDIO_STAT2_*", Kind::bits, devices({1, 3, 4}, 8)},
    {"MDIO_PMA_STAT2_*", Kind::bits, devices({1}, 8)},
    {"MDIO_PMD_STAT2_*", Kind::bits, devices({1}, 8)},
    {"MDIO_PCS_STAT2_*", Kind::bits, devices({3}, 8)},
    {"MDIO_PMD_TXDIS_*", Kind::bits, devices({1}, 9)},
    {"MDIO_PMD_RXDET_*", Kind::bits, devices({1}, 10)},
    {"MDIO_PMA_EXTABLE_*", Kind::bits, devices({1}, 11)},
    {"MDIO_PMA_NG_EXTABLE_*", Kind::bits, devices({1}, 21)},
    {"MDIO_PMA_10GBT_SWAPPOL_*", Kind::bits, devices({1}, 130)},
    {"MDIO_PCS_10GBRT_STAT1_*", Kind::bits, devices({3}, 32)},
    {"MDIO_PCS_10GBRT_STAT2_*", Kind::bits, devices({3}, 33)},
    {"MDIO_AN_10GBT_CTRL_*", Kind::bits, devices({7}, 32)},
    {"MDIO_AN_10GBT_STAT_*", Kind::bits, devices({7}, 33)},
    {"MDIO_AN_EEE_ADV_*", Kind::bits, {Place::mmd(3, 20), Place::mmd(7, 60), Place::mmd(7, 61)}},
    {"MDIO_EEE_2_5GT", Kind::bits, {Place::mmd(3, 21), Place::mmd(7, 62), Place::mmd(7, 63)}},
    {"MDIO_EEE_5GT", Kind::bits, {Place::mmd(3, 21), Place::mmd(7, 62), Place::mmd(7, 63)}},
    // In 7.60 and 7.61 these bits advertise the EEE of 40G and 100G
    // backplane and copper PHYs, which the model leaves unnamed.
    {"MDIO_EEE_40GR_*", Kind::bits, {Place::mmd(3, 20)}},
    {"MDIO_EEE_100GR_*", Kind::bits, {Place::mmd(3, 20)}},
    {"MDIO_EEE_*", Kind::bits, {Place::mmd(3, 20), Place::mmd(7, 60), Place::mmd(7, 61)}},
};

const Rule* ruleOf(std::string_view name) {
    for (const Rule& r : rules) {
        const bool prefix = r.name.ends_with('*');
        if (prefix ? name.starts_with(r.name.substr(0, r.name.size() - 1)) : name == r.name) return &r;
    }
    return nullptr;
}

// Why the constant is not as the model has it; empty when it is.
std::string faultOf(const Model& m, const Constant& c, const Rule& rule) {
    switch (rule.kind) {
    case Kind::leftOut: return {};
    case Kind::device:
        for (const Description* d : m.registers()) {
            if (d->place() != nullptr && d->place()->device == c.value) return {};
        }
        return "no register of the device";
    case Kind::reg:
        for (const Place& at : rule.at) {
            const Place p = at.device ? Place::mmd(*at.device, c.value) : Place(0, c.value);
            if (m.at(p) == nullptr) return "no register at " + p.text();
        }
        return {};
    case Kind::bits:
    case Kind::value:
        break;
    }
    for (Place at : rule.at) {
        std::uint32_t value = c.value;
        if (rule.name == "MDIO_DEVS_*" && value > 0xffff) {  // devices in package 2
            at = Place::mmd(*at.device, 6);
            value >>= 16;
        }
        const Description* d = m.at(at);
        if (d == nullptr) return "no register at " + at.text();
        if (rule.kind == Kind::value) {
            std::uint32_t mask = 0;
            for (std::string_view name : rule.fields) {
                const Field* f = d->field(name);
                if (f == nullptr) return std::string("no field ") + std::string(name) + " at " + at.text();
                mask |= f->mask;
                if (!f->enumerators.empty() && f->enumerator(f->get(value)) == nullptr) {
                    return std::string(name) + " at " + at.text() + " has no enumerator " + std::to_string(f->get(value));
                }
            }
            if ((value & ~mask) != 0) return "bits outside its fields at " + at.text();
            continue;
        }
        if (value == 0) return "no bit";
        std::uint32_t covered = 0;
        for (const Field& f : d->fields) {
            if ((f.mask & value) == 0) continue;
            if (std::popcount(value) > 1 && (f.mask & ~value) != 0) return "not whole fields at " + at.text() + " (" + f.name + ")";
            covered |= f.mask & value;
        }
        if (covered != value) return "a bit of no field at " + at.text();
    }
    return {};
}

}  // namespace

// Every constant is one of the model's, or left out by name.
TEST(Standard, HeldToTheKernelsMiiAndMdioHeaders) {
    const Model& m = *standardModel();
    ASSERT_GT(std::size(constants), 300u);  // the headers were read
    for (const Constant& c : constants) {
        const Rule* rule = ruleOf(c.name);
        if (rule == nullptr) {
            ADD_FAILURE() << c.name << " (" << c.header << ") is neither the model's nor left out by name";
            continue;
        }
        const std::string fault = faultOf(m, c, *rule);
        EXPECT_EQ(fault, "") << c.name << " = " << c.value << " (" << c.header << ")";
    }
}

// The access kinds of the bits that clear themselves, latch and count, as
// IEEE 802.3 Clauses 22 and 45 give them; every other bit of a status or
// ability register read only.
TEST(Standard, LatchedSelfClearingAndCountingBits) {
    const Model& m = *standardModel();
    const struct {
        Place place;
        unsigned bit;
        Access access;
    } kinds[] = {
        {Place(0, 0), 15, Access::sc},       {Place(0, 0), 9, Access::sc},        {Place(0, 1), 2, Access::ll},
        {Place(0, 1), 1, Access::lh},        {Place(0, 1), 4, Access::lh},        {Place(0, 6), 4, Access::lh},
        {Place(0, 6), 1, Access::lh},        {Place(0, 10), 15, Access::lh},      {Place(0, 10), 0, Access::rc},
        {Place(0, 10), 7, Access::rc},       {Place::mmd(1, 0), 15, Access::sc},  {Place::mmd(3, 0), 15, Access::sc},
        {Place::mmd(4, 0), 15, Access::sc},  {Place::mmd(7, 0), 15, Access::sc},  {Place::mmd(7, 0), 9, Access::sc},
        {Place::mmd(1, 1), 2, Access::ll},   {Place::mmd(3, 1), 2, Access::ll},   {Place::mmd(4, 1), 2, Access::ll},
        {Place::mmd(7, 1), 2, Access::ll},   {Place::mmd(1, 8), 11, Access::lh},  {Place::mmd(1, 8), 10, Access::lh},
        {Place::mmd(3, 8), 11, Access::lh},  {Place::mmd(3, 8), 10, Access::lh},  {Place::mmd(4, 8), 11, Access::lh},
        {Place::mmd(4, 8), 10, Access::lh},  {Place::mmd(7, 1), 4, Access::lh},   {Place::mmd(7, 1), 6, Access::lh},
        {Place::mmd(7, 1), 9, Access::lh},   {Place::mmd(7, 33), 15, Access::lh}, {Place::mmd(3, 22), 0, Access::rc},
        {Place::mmd(3, 22), 15, Access::rc},
    };
    for (const auto& k : kinds) {
        const Description* d = m.at(k.place);
        ASSERT_NE(d, nullptr) << k.place.text();
        const Field* found = nullptr;
        for (const Field& f : d->fields) {
            if (f.mask >> k.bit & 1) found = &f;
        }
        ASSERT_NE(found, nullptr) << k.place.text() << "." << k.bit;
        EXPECT_EQ(found->access, k.access) << k.place.text() << "." << k.bit << " " << found->name;
    }
    // A status or ability register's other bits are read only.
    for (const Description* d : m.registers()) {
        const bool status = d->description.find("status") != std::string::npos ||
                            d->description.find("ability") != std::string::npos;
        if (!status) continue;
        for (const Field& f : d->fields) EXPECT_NE(f.access, Access::rw) << d->name << " " << f.name;
    }
}

// The standard's model is read whole: not paged, registers 13 and 14 and
// the PSE's left out of a read of the whole map, every register and field
// described in a line.
TEST(Standard, ItsRegistersAreDescribed) {
    const Model& m = *standardModel();
    EXPECT_FALSE(m.paged());
    EXPECT_TRUE(m.builtIn());
    for (const Description* d : m.registers()) {
        EXPECT_FALSE(d->description.empty()) << d->name;
        for (const Field& f : d->fields) EXPECT_FALSE(f.description.empty()) << d->name << " " << f.name;
        const bool alone = d->place()->offset >= 11 && d->place()->offset <= 14 && !d->place()->device;
        EXPECT_EQ(d->readWhole, !alone) << d->name;
    }
    // Decoded by name, as the issue's example: PMA/PMD status 1 of a link up.
    const Record r = Decoder(m).decode(*m.named("pmaStatus1"), 0x0006);
    EXPECT_EQ(r.field("receiveLink")->number, 1u);
    EXPECT_EQ(r.field("lowPowerAble")->number, 1u);
    EXPECT_EQ(r.field("fault")->number, 0u);
}
