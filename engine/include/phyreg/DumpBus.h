// A register dump standing for a paged PHY, so that the device commands
// work offline on a dump from a field report.  The PHY starts on the page
// of the dump's 0:PAGEREG line (an mdio dump's PAGEREG line; 0 without
// one); a Clause 22 access to the page register (HalConstants::pageOffset)
// reads or selects the page, any other one reaches PAGE:OFFSET of the page
// selected; a Clause 45 access to the converted device (3), register
// 0x8000 + 32 * page + offset, reaches PAGE:OFFSET directly.  An access to
// a place the dump does not hold is refused naming it.  Writes change the
// words in memory; text() gives the dump as it then stands.
#pragma once

#include <phyreg/Bus.h>
#include <phyreg/Dump.h>
#include <phyreg/Error.h>
#include <phyreg/Export.h>

#include <map>
#include <string>
#include <vector>

namespace phyreg {

// A dump refused as a PHY: each refused line, and "FILE: 2 lines refused;
// the dump is not used".
struct PHYREG_API DumpRefused : Refused {
    DumpRefused(const std::string& message, std::string name, std::vector<DumpLine> refusals)
        : Refused(message), name(std::move(name)), refusals(std::move(refusals)) {}
    ~DumpRefused() override;
    std::string name;
    std::vector<DumpLine> refusals;
};

// Raises DumpRefused, with the refused lines, for a dump that has any: a
// use that needs the whole dump (a PHY, a comparison) takes none in part.
PHYREG_API void requireWhole(LoadedDump& dump);

class PHYREG_API DumpBus : public Bus {
public:
    // Reads the dump whole; refused (DumpRefused) when a line of it is.
    DumpBus(Source& source, const DumpOptions& options);

    std::uint16_t read(unsigned phy, const Register& reg) override;
    void write(unsigned phy, const Register& reg, std::uint16_t word) override;

    // The dump as it stands, in the format it was read in, sorted by place,
    // after the comment lines that opened the one read.
    std::string text() const;
    const std::string& name() const noexcept { return name_; }

private:
    std::uint16_t& at(const Register& reg);

    std::string name_, opening_;
    Format format_ = Format::native;
    Place pagePlace_;                       // 0:PAGEREG, or PAGEREG on an mdio dump's page
    std::map<Place, std::uint16_t> words_;  // the page register's place left out
    std::uint16_t page_ = 0;
    bool pageHeld_ = false;  // the dump has a line for the page register
};

}  // namespace phyreg
