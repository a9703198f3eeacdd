/*
 * Turns a DEVICE argument into a bus and a PHY address, and carries register accesses through the
 * library's page-safe access to that bus. An Entry becomes a page and an offset, the library
 * decides which bus accesses it needs, and the callbacks made by accessOver pass each one to
 * busRead or busWrite, which trace it and let exceptions through. onPhy frames a whole command: it
 * builds the Phy, runs the body and puts the page register back on either way out. A Phy holds
 * only a reference to its Device, so the Device must outlive it.
 */
#include "Phy.h"

#include "Concat.h"
#include "Errors.h"
#include "KernelBus.h"
#include "Number.h"
#include "Quote.h"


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
        // Taken before the move below: the Device owns the bus, and dump is a second, non-owning
        // pointer to the same object.
        DumpBus* dump = bus.get();
        return {std::string(argument), 0, std::move(bus), dump, file};
    }
    const std::size_t slash = argument.find('/');
    // For eth0/3 this opens eth0; without a slash the count is npos, so substr takes the whole
    // argument.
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
            // Raised again with the whole argument in front, since the parser's reason speaks of
            // the number alone.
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

// access_ is declared last in the class, so device_ and trace_ are set before it. Its callbacks
// capture this, so they hold only while the Phy stays at its address.
Phy::Phy(Device& device, bool cl45, Io* trace) : device_(device), trace_(trace), access_(accessOver(cl45)) {}

ZovIvidov::PageSafeAccess Phy::accessOver(bool cl45) {
    if (cl45) {
        return ZovIvidov::PageSafeAccess::clause45(
            [this](unsigned dev, unsigned reg) {
                return busRead({static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(dev)});
            },
            [this](unsigned dev, unsigned reg, std::uint16_t word) {
                return busWrite({static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(dev)}, word);
            });
    }
    // The empty device marks a Clause 22 register; trace then leaves out the dev part and prints
    // the number in decimal.
    return ZovIvidov::PageSafeAccess([this](unsigned reg) { return busRead({static_cast<std::uint16_t>(reg), {}}); },
                                     [this](unsigned reg, std::uint16_t word) {
                                         return busWrite({static_cast<std::uint16_t>(reg), {}}, word);
                                     });
}

void Phy::trace(std::string_view what, const Register& reg, std::string_view result) const {
    if (trace_ == nullptr) return;
    trace_->error(concat("trace: ", what, " phy ", decimal(device_.phy), reg.device ? " dev " : "",
                         reg.device ? decimal(*reg.device) : "", " reg ",
                         reg.device ? hex(reg.number, 4) : decimal(reg.number), result));
}

int Phy::busRead(const Register& reg) {
    try {
        const std::uint16_t word = device_.bus->read(device_.phy, reg);
        trace("read ", reg, concat(": ", hex(word, 4)));
        return word;
    } catch (...) {
        trace("read ", reg, ": failed");
        // The exception goes on unchanged, so the library sees the failed access and the caller
        // the bus's own reason.
        throw;
    }
}

int Phy::busWrite(const Register& reg, std::uint16_t word) {
    try {
        device_.bus->write(device_.phy, reg, word);
        trace("write", reg, concat(": ", hex(word, 4)));
        // 0 is the only result returned; a failure leaves as an exception.
        return 0;
    } catch (...) {
        trace("write", reg, concat(": ", hex(word, 4), " failed"));
        throw;
    }
}

namespace {

ZovIvidov::Clause22Address placeOf(const Entry& entry) {
    // The casts narrow to U8, so page and offset must already fit.
    return {static_cast<Qim::U8>(entry.page), static_cast<Qim::U8>(entry.offset)};
}

}  // namespace

std::uint16_t Phy::read(const Entry& entry) { return access_.read(placeOf(entry)).value(); }

std::vector<std::uint16_t> Phy::read(const std::vector<const Entry*>& entries) {
    std::vector<ZovIvidov::Clause22Address> places;
    for (const Entry* e : entries) places.push_back(placeOf(*e));
    std::vector<std::uint16_t> words;
    // The results are in the order of the entries, so the first failed one raises here and the
    // words before it are dropped.
    for (const ZovIvidov::AccessResult& r : access_.read(places)) words.push_back(r.value());
    return words;
}

void Phy::write(const Entry& entry, std::uint16_t word) { access_.write(placeOf(entry), word).value(); }

namespace {

// Puts the page register back; false, after saying so, when it cannot.
bool putBack(Phy& phy, Io& io) {
    try {
        phy.restore().value();
        // Failures are reported, not thrown, because onPhy also calls this while it handles the
        // body's exception and must still raise that one.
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
        // The result is not needed here, as the body's exception already tells the caller of a
        // failure.
        putBack(phy, c.io);
        throw;
    }
    return putBack(phy, c.io);
}

}  // namespace phyreg
