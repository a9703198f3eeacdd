// SPDX-License-Identifier: MIT
// A register dump standing for a PHY, so that the device commands work
// offline on a dump from a field report.  A PHY of a paged model (the
// compiled family's until use() says otherwise) starts on the page of the
// dump's 0:PAGEREG line (an mdio dump's PAGEREG line; 0 without one); a
// Clause 22 access to the page register (the model's, HalConstants::pageOffset
// for the compiled family) reads or selects the page, any other one reaches
// PAGE:OFFSET of the page selected.  Without pages every Clause 22 access
// reaches 0:OFFSET.  A Clause 45 access to the converted device (3), register
// 0x8000 + 32 * page + offset, reaches PAGE:OFFSET directly.  An access to
// a place the dump does not hold is refused naming it.  A dump's Clause 45
// registers (`DEV.REG WORD` lines) answer a Clause 45 access to them, and,
// as a PHY's do, registers 13 and 14 of page 0 reach them too (MMD access
// control and address/data, IEEE 802.3 22.2.4.3.11 and .12), whether or not
// the dump has lines for 13 and 14.  Writes change
// the words in memory; text() gives the dump as it then stands.
#pragma once

#include <phyreg/Bus.h>
#include <phyreg/Dump.h>
#include <phyreg/Error.h>
#include <phyreg/Export.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace phyreg {

class Model;

// A dump refused as a PHY: the first refused lines (keptRefusals), how
// many there are, and "FILE: 2 lines refused; the dump is not used".
struct PHYREG_API DumpRefused : Refused {
    DumpRefused(const std::string& message, std::string dump, std::vector<DumpLine> lines, std::size_t count)
        : Refused(message), name(std::move(dump)), refusals(std::move(lines)), refused(count) {}
    ~DumpRefused() override;
    std::string name;
    std::vector<DumpLine> refusals;
    std::size_t refused;
};

// Raises DumpRefused, with the refused lines, for a dump that has any: a
// use that needs the whole dump (a PHY, a comparison) takes none in part.
PHYREG_API void requireWhole(LoadedDump& dump);

class PHYREG_API DumpBus : public Bus {
public:
    // Reads the dump whole; refused (DumpRefused: "FILE: line 3 refused; the
    // dump is not used") at its first refused line, read no further.
    DumpBus(Source& source, const DumpOptions& options);

    // Paged as `model` is, its registers named in a page line a save adds;
    // before any access.
    void use(const Model& model);
    // Every word as the dump holds it, by place.
    const std::map<Place, LoadedDump::Word>& words() const noexcept { return read_; }

    std::uint16_t read(unsigned phy, const Register& reg) override;
    void write(unsigned phy, const Register& reg, std::uint16_t word) override;

    // Writes the dump as it stands over the file it was read from: each line
    // as it was, comments and all, but the word of a register that changed,
    // and after them a line for the page register if a dump without one
    // was left on another page than 0.  Refused, the file as it was, when
    // the file no longer holds the text the dump was read from ("FILE
    // changed since it was read; not saved").
    void save(UpdatedFile& file) const;
    // The same written from `original`, the text the dump was read from.
    void write(Source& original, const UpdatedFile::Put& put) const;
    const std::string& name() const noexcept { return name_; }

private:
    std::uint16_t& at(const Register& reg);
    // Registers 13 and 14 of page 0 answered as MMD access: the word read,
    // or none when `reg` is not one of them (or the dump has no MMD access).
    std::optional<std::uint16_t> mmdRead(const Register& reg);
    bool mmdWrite(const Register& reg, std::uint16_t word);
    // The word of the device register that 13 and 14 reach now.
    std::uint16_t& mmdData();

    std::string name_;
    std::uint64_t readSize_ = 0, readHash_ = 0;  // the text read: its length and hash
    Format format_ = Format::native;
    std::uint32_t linePage_ = 0;              // the page of an mdio dump's lines
    std::map<Place, LoadedDump::Word> read_;  // every word as read, and its line
    const Model* model_ = nullptr;
    std::optional<std::uint32_t> pageRegister_;  // none: a PHY without pages
    Place pagePlace_;                       // 0:PAGEREG, or PAGEREG on an mdio dump's page
    std::map<Place, std::uint16_t> words_;  // the page register's place left out
    std::uint16_t page_ = 0;
    bool pageHeld_ = false;  // the dump has a line for the page register
    // MMD access through registers 13 and 14: register 13 as written, each
    // device's address.
    std::uint16_t control_ = 0;
    std::uint16_t address_[32] = {};
};

}  // namespace phyreg
