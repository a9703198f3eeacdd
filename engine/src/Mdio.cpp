// SPDX-License-Identifier: MIT
#include <phyreg/Bus.h>
#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Mdio.h>
#include <phyreg/Quote.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace phyreg {

namespace {

// A name joined into a path as one component: none that climbs or descends.
bool oneComponent(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// `text` as an MDIO name, or none with `why` saying what is wrong.
std::optional<MdioName> parsed(std::string_view text, std::string& why) {
    const std::size_t colon = text.rfind(':');
    const std::string_view bus = text.substr(0, colon), address = text.substr(colon + 1);
    if (colon == std::string_view::npos) {
        why = concat("not an MDIO name: ", quote(text), "; give BUS:ADDR, as in stmmac-0:01");
        return std::nullopt;
    }
    if (bus.empty()) {
        why = concat("the MDIO bus id is empty: ", quote(text), "; give BUS:ADDR, as in stmmac-0:01");
        return std::nullopt;
    }
    if (!oneComponent(bus)) {
        why = concat("an MDIO bus id holds no / and is not . or ..: ", quote(text));
        return std::nullopt;
    }
    const int high = address.size() == 2 ? hexDigit(address[0]) : -1, low = address.size() == 2 ? hexDigit(address[1]) : -1;
    const int number = high * 16 + low;
    if (high < 0 || low < 0 || number > static_cast<int>(maxPhyAddress)) {
        why = concat("the PHY address of an MDIO name is two lower-case hexadecimal digits, 00 to 1f: ", quote(text));
        return std::nullopt;
    }
    return MdioName{std::string(bus), static_cast<unsigned>(number)};
}

// The target of a symbolic link; empty when it is none.
std::string linkTarget(const std::string& path) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

}  // namespace

std::string MdioName::text() const {
    const char digits[] = "0123456789abcdef";
    return concat(bus, ":", std::string{digits[address / 16 % 16], digits[address % 16]});
}

MdioName MdioName::parse(std::string_view text) {
    std::string why;
    std::optional<MdioName> name = parsed(text, why);
    if (!name) throw Refused(why);
    return *name;
}

std::string sysfsRoot() {
    const char* given = std::getenv("PHYREG_SYSFS");
    return given != nullptr && *given != '\0' ? given : "/sys";
}

std::optional<MdioName> phyOfInterface(std::string_view interface) {
    if (!oneComponent(interface)) return std::nullopt;
    const std::string target = linkTarget(concat(sysfsRoot(), "/class/net/", interface, "/phydev"));
    if (target.empty()) return std::nullopt;
    std::string why;
    return parsed(std::string_view(target).substr(target.rfind('/') + 1), why);
}

std::string interfaceReaching(const MdioName& name) {
    std::vector<std::string> interfaces;
    if (DIR* dir = ::opendir(concat(sysfsRoot(), "/class/net").c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (oneComponent(entry->d_name)) interfaces.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    std::sort(interfaces.begin(), interfaces.end());
    const std::string* first = nullptr;
    for (const std::string& interface : interfaces) {
        const std::optional<MdioName> phy = phyOfInterface(interface);
        if (!phy || phy->bus != name.bus) continue;
        if (phy->address == name.address) return interface;
        if (first == nullptr) first = &interface;
    }
    if (first != nullptr) return *first;
    throw Refused(concat(quote(name.text()), ": no network interface reaches MDIO bus ", quote(name.bus)));
}

}  // namespace phyreg
