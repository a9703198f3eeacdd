// The default register map, read once through the generic layer: each
// entry's place (page and offset), its Clause 45 address and the register
// type that lives there; and the IEEE 802.3 Clause 22 names of the
// registers that standard defines, as <linux/mii.h> and phytool spell them.
#pragma once

#include "Generic.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg {

struct Entry {
    Qim::AttributeId id;
    std::string name;
    std::uint32_t page, offset, cl45;
    const QimType* type;    // the register that lives there, or null
    std::string_view ieee;  // its IEEE name, or empty
};

const std::vector<Entry>& defaultMap();
// The entry a person names: an entry (copperStatus1), the register type
// that lives there (CopperStatus1, as findType takes it) or its IEEE name
// (BMSR); Refused for a name the map places nothing under.
const Entry& placedEntry(std::string_view name);

// The library's defaults for reaching the registers: the page register's
// offset and the device of converted Clause 45 addresses.
struct Hal {
    std::uint32_t pageOffset, cl45Device;
};
const Hal& halConstants();
// The entry at a place, or null.
const Entry* entryAt(std::uint32_t page, std::uint32_t offset);
// A register type: one the default map places somewhere.
bool isRegister(const QimType& type);

// "register word 0x12345 is wider than 16 bits": the refusal of every word
// that cannot be a register's.
std::string tooWide(std::uint32_t word);
// Refused for a register word wider than 16 bits (PHY management
// registers are); the library's other number-form types keep 32.
void checkRegisterWord(const QimType& type, std::uint32_t word);
// A value of `type` from a WORD, or from a TEXT (see libraryText), checked.
Ptr<GenericIf> valueFromWord(const QimType& type, std::uint32_t word);
Ptr<GenericIf> valueFromText(const QimType& type, std::string_view text);

struct IeeeName {
    std::string_view name;
    std::uint32_t offset;  // on page 0
};
// The Clause 22 registers 0-15 that the default map holds.  Registers 16-31
// are the chip's own (22 is its page register): no IEEE name applies.
const std::vector<IeeeName>& ieeeNames();
// The IEEE name of a register type, or empty.
std::string_view ieeeNameOf(const QimType& type);

}  // namespace phyreg
