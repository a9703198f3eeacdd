#include "Phy.h"

#include "Concat.h"
#include "Errors.h"
#include "KernelBus.h"
#include "Number.h"
#include "Quote.h"

#include <algorithm>
#include <numeric>

namespace phyreg {

std::string Register::text() const {
    return device ? concat(decimal(*device), ".", hex(number, 4)) : decimal(number);
}

Device openDevice(Context& c, std::string_view argument) {
    constexpr std::string_view filePrefix = "file:";
    if (argument.starts_with(filePrefix)) {
        const std::string file(argument.substr(filePrefix.size()));
        const auto source = c.io.open(file);
        auto bus = std::make_unique<DumpBus>(*source, c.settings.dump, c.io);
        DumpBus* dump = bus.get();
        return {std::string(argument), 0, std::move(bus), dump, file};
    }
    const std::size_t slash = argument.find('/');
    std::unique_ptr<KernelBus> bus = c.io.interface(argument.substr(0, slash));
    unsigned phy = 0;
    if (slash == std::string_view::npos) {
        phy = bus->phyAddress();
    } else {
        const std::string_view address = argument.substr(slash + 1);
        std::uint32_t number = 0;
        try {
            number = parseWord(address);
        } catch (const Refused& e) {
            throw Refused(concat("PHY address of ", quote(argument), ": ", e.what()));
        }
        if (number > maxPhyAddress) {
            throw Refused(concat("PHY address ", decimal(number), " is out of range (0 to ", decimal(maxPhyAddress),
                                 "): ", quote(argument)));
        }
        phy = number;
    }
    return {std::string(argument.substr(0, slash)), phy, std::move(bus), nullptr, ""};
}

Phy::Phy(Device& device, bool cl45, Io* trace)
    : device_(device), cl45_(cl45), trace_(trace),
      pageRegister_{static_cast<std::uint16_t>(halConstants().pageOffset), {}} {}

Register Phy::registerOf(const Entry& entry) const {
    if (cl45_) return {static_cast<std::uint16_t>(entry.cl45 & 0xffff), static_cast<std::uint16_t>(entry.cl45 >> 16)};
    return {static_cast<std::uint16_t>(entry.offset), {}};
}

bool Phy::isPageRegister(const Entry& entry) const { return !cl45_ && entry.offset == pageRegister_.number; }

void Phy::trace(std::string_view what, const Register& reg, std::string_view result) const {
    if (trace_ == nullptr) return;
    trace_->error(concat("trace: ", what, " phy ", decimal(device_.phy), reg.device ? " dev " : "",
                         reg.device ? decimal(*reg.device) : "", " reg ",
                         reg.device ? hex(reg.number, 4) : decimal(reg.number), result));
}

std::uint16_t Phy::busRead(const Register& reg) {
    try {
        const std::uint16_t word = device_.bus->read(device_.phy, reg);
        trace("read ", reg, concat(": ", hex(word, 4)));
        return word;
    } catch (...) {
        trace("read ", reg, ": failed");
        throw;
    }
}

void Phy::busWrite(const Register& reg, std::uint16_t word) {
    try {
        device_.bus->write(device_.phy, reg, word);
        trace("write", reg, concat(": ", hex(word, 4)));
    } catch (...) {
        trace("write", reg, concat(": ", hex(word, 4), " failed"));
        throw;
    }
}

std::uint16_t Phy::page() {
    if (!selected_) {
        selected_ = busRead(pageRegister_);
        if (!found_) found_ = selected_;
    }
    return *selected_;
}

void Phy::select(const Entry& entry) {
    if (cl45_ || isPageRegister(entry) || page() == entry.page) return;
    const auto wanted = static_cast<std::uint16_t>(entry.page);
    selected_.reset();  // unknown until the write is done
    busWrite(pageRegister_, wanted);
    selected_ = wanted;
}

std::uint16_t Phy::read(const Entry& entry) {
    select(entry);
    const std::uint16_t word = busRead(registerOf(entry));
    if (isPageRegister(entry)) {
        // The page as it stands, also after a page written by hand; a page
        // this tool selected is still to be put back.
        if (!found_ || selected_ == found_) found_ = word;
        selected_ = word;
    }
    return word;
}

std::vector<std::uint16_t> Phy::read(const std::vector<const Entry*>& entries) {
    // Each page's turn: the page selected now first, the others as they come.
    std::vector<std::uint32_t> pages;
    if (!cl45_ && !entries.empty()) pages.push_back(page());
    for (const Entry* e : entries) {
        if (!isPageRegister(*e) && std::find(pages.begin(), pages.end(), e->page) == pages.end()) {
            pages.push_back(e->page);
        }
    }
    auto turn = [&](const Entry* e) {
        if (cl45_ || isPageRegister(*e)) return std::size_t{0};
        return static_cast<std::size_t>(std::find(pages.begin(), pages.end(), e->page) - pages.begin());
    };
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return turn(entries[a]) < turn(entries[b]); });
    std::vector<std::uint16_t> words(entries.size());
    for (const std::size_t i : order) words[i] = read(*entries[i]);
    return words;
}

void Phy::write(const Entry& entry, std::uint16_t word) {
    select(entry);
    if (isPageRegister(entry)) selected_.reset();
    busWrite(registerOf(entry), word);
    // A page selected by hand stays selected.
    if (isPageRegister(entry)) found_ = selected_ = word;
}

void Phy::restore() {
    if (!found_) return;
    if (selected_ != found_) {
        busWrite(pageRegister_, *found_);
        selected_ = found_;
    }
}

namespace {

// Puts the page register back; false, after saying so, when it cannot.
bool putBack(Phy& phy, Io& io) {
    try {
        phy.restore();
        return true;
    } catch (const std::exception& e) {
        io.error(concat("the page register was not put back to ", hex(phy.found().value_or(0), 4), ": ", e.what()));
        return false;
    }
}

}  // namespace

bool onPhy(Context& c, Device& device, const std::function<void(Phy&)>& body) {
    Phy phy(device, c.settings.cl45, c.settings.trace ? &c.io : nullptr);
    try {
        body(phy);
    } catch (...) {
        putBack(phy, c.io);
        throw;
    }
    return putBack(phy, c.io);
}

}  // namespace phyreg
