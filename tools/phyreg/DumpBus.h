// A register dump standing for a paged PHY, so that the device commands
// work offline on a dump from a field report.  The PHY starts on the page
// of the dump's 0:PAGEREG line (an mdio dump's PAGEREG line; 0 without one); a Clause 22 access to the
// page register (HalConstants::pageOffset) reads or selects the page, any
// other one reaches PAGE:OFFSET of the page selected; a Clause 45 access to
// the converted device (3), register 0x8000 + 32 * page + offset, reaches
// PAGE:OFFSET directly.  An access to a place the dump does not hold is
// refused naming it.  Writes change the words in memory; text() gives the
// dump as it then stands.
#pragma once

#include "Bus.h"
#include "DumpReader.h"

#include <map>
#include <string>
#include <utility>

namespace phyreg {

class DumpBus : public Bus {
public:
    // Reads the dump (as dump reads it, its format recognised quietly).  A
    // refused line is reported by its number, and the dump is then refused.
    DumpBus(Source& source, const DumpOptions& options, Io& io);

    std::uint16_t read(unsigned phy, const Register& reg) override;
    void write(unsigned phy, const Register& reg, std::uint16_t word) override;

    // The dump as it stands, in the format it was read in, sorted by place,
    // after the comment lines that opened the one read.
    std::string text() const;

private:
    using Place = std::pair<std::uint32_t, std::uint32_t>;  // page, offset
    std::uint16_t& at(const Register& reg);

    std::string name_, opening_;
    Format format_ = Format::native;
    Place pagePlace_;                       // 0:PAGEREG, or PAGEREG on an mdio dump's page
    std::map<Place, std::uint16_t> words_;  // the page register's place left out
    std::uint16_t page_ = 0;
    bool pageHeld_ = false;  // the dump has a line for the page register
};

// "2:19 0x0000  # macStatus": a line of the native format, the entry of
// the default map at the place as a comment.
void appendDumpLine(std::string& out, std::uint32_t page, std::uint32_t offset, std::uint16_t word);

}  // namespace phyreg
