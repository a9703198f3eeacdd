// The PHY a device command works on, and page-safe access to its registers.
//
// A DEVICE is IFACE (the PHY that the interface's driver reports), IFACE/ADDR
// (PHY address 0-31 on that interface's bus) or file:DUMP (a register dump
// standing for a PHY, see DumpBus.h).
//
// The library's page-safe access decides the accesses: on Clause 22 a
// register on another page than the one selected is reached by reading the
// page register, selecting the page, making the access and putting the page
// register back as it was found, also when the access fails; accesses to
// one page select it once.  The page register itself is on every page: it
// is read and written as it stands, and a page written there stays
// selected.  With --cl45 every register is reached at the flat address its
// place converts to (toCl45), and no page is selected.
#pragma once

#include "Bus.h"
#include "Commands.h"
#include "DumpBus.h"
#include "Map.h"

#include <ZovIvidov/PageSafeAccess.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace phyreg {

struct Device {
    std::string interface;  // as given, without /ADDR
    unsigned phy;
    std::unique_ptr<Bus> bus;
    DumpBus* dump = nullptr;  // the bus of a file: device
    std::string file;         // and its file
};

// Refused for no such interface, a PHY address out of range, a dump that
// cannot be read, and what the kernel refuses (see KernelBus.h).
Device openDevice(Context& context, std::string_view argument);

// A device's PHY through the library's page-safe access
// (ZovIvidov/PageSafeAccess.h) over the device's bus, every access traced
// on standard error when `trace` is set.
class Phy {
public:
    Phy(Device& device, bool cl45, Io* trace);

    std::uint16_t read(const Entry& entry);
    // The words of `entries`, in their order; read a page at a time, the
    // page selected now first.  The first failure, in their order, is raised.
    std::vector<std::uint16_t> read(const std::vector<const Entry*>& entries);
    void write(const Entry& entry, std::uint16_t word);
    // Puts the page register back as it was found, if it was changed.
    ZovIvidov::AccessResult restore() { return access_.restore(); }
    // The page register as found; none before it was read.
    std::optional<std::uint16_t> found() const noexcept { return access_.pageFound(); }

private:
    int busRead(const Register& reg);
    int busWrite(const Register& reg, std::uint16_t word);
    void trace(std::string_view what, const Register& reg, std::string_view result) const;
    ZovIvidov::PageSafeAccess accessOver(bool cl45);

    Device& device_;
    Io* trace_;
    ZovIvidov::PageSafeAccess access_;
};

// Runs `body` on the device's PHY and puts the page register back as
// found, also when `body` fails (and raises what it raised).  A failure to
// put it back is reported on standard error; the result then is false, and
// the command's exit status 1.
bool onPhy(Context& context, Device& device, const std::function<void(Phy&)>& body);

}  // namespace phyreg
