// SPDX-License-Identifier: MIT
// The default register map as the library publishes it (RegisterMap.h):
// each entry's place, its Clause 45 address, the register type that lives
// there and its IEEE 802.3 name; with each type's object found once, for
// the generic layer.
#pragma once

#include <phyreg/Dump.h>
#include <phyreg/Export.h>

#include <phyreg/Generic.h>

#include <ZovIvidov/RegisterMap.h>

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
    const ZovIvidov::RegisterLayout* layout;  // the register's, or null
};

PHYREG_API const std::vector<Entry>& defaultMap();
// The entry a person names: an entry (copperStatus1), its IEEE name (BMSR)
// or the register type that lives there (CopperStatus1, as findType takes
// it); Refused for a name the map places nothing under.
PHYREG_API const Entry& placedEntry(std::string_view name);

// The library's defaults for reaching the registers: the page register's
// offset and the device of converted Clause 45 addresses (HalConstants).
struct Hal {
    std::uint32_t pageOffset, cl45Device;
};
PHYREG_API const Hal& halConstants();
// The entry at a place, or null.
PHYREG_API const Entry* entryAt(std::uint32_t page, std::uint32_t offset);
// The same for any place: for a Clause 45 device's register, the entry
// whose flat address it is (toCl45: device 3, 0x8000 + 32 * page + offset).
PHYREG_API const Entry* entryAt(const Place& place);
// The entry where a register type lives, or null.
PHYREG_API const Entry* entryOf(const QimType& type);

// "register word 0x12345 is wider than 16 bits": the refusal of every word
// that cannot be a register's, as the library words it.
PHYREG_API std::string tooWide(std::uint32_t word);
// Refused for a register word wider than its register (PHY management
// registers are 16 bits); the library's other number-form types keep 32.
PHYREG_API void checkRegisterWord(const QimType& type, std::uint32_t word);
// A value of `type` from a WORD, or from a TEXT (see libraryText), checked.
PHYREG_API Ptr<GenericIf> valueFromWord(const QimType& type, std::uint32_t word);
PHYREG_API Ptr<GenericIf> valueFromText(const QimType& type, std::string_view text);

}  // namespace phyreg
