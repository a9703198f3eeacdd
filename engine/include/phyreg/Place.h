// SPDX-License-Identifier: MIT
// Where a register is: a Clause 22 page and offset (2:19), or a Clause 45
// device's register (7.60).  The one type the engine says where with: a
// model's registers live at places, a dump's lines and a PHY's reads name
// them.  (A bus access names a register on the wire, Bus.h's Register: on
// Clause 22 without a page, which is the PHY's state.)
#pragma once

#include <phyreg/Export.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace phyreg {

// Clause 22 places come first in order, page by page.
struct PHYREG_API Place {
    std::uint32_t page = 0, offset = 0;   // Clause 22; for Clause 45, `offset` is the device's register
    std::optional<std::uint32_t> device;  // a Clause 45 device (0-31)

    constexpr Place() noexcept = default;
    constexpr Place(std::uint32_t onPage, std::uint32_t at, std::optional<std::uint32_t> ofDevice = {}) noexcept
        : page(onPage), offset(at), device(ofDevice) {}
    // A Clause 45 device's register.
    static constexpr Place mmd(std::uint32_t device, std::uint32_t reg) noexcept { return {0, reg, device}; }

    bool clause45() const noexcept { return device.has_value(); }
    // "2:19", or "7.0x003c" for a Clause 45 device's register.
    std::string text() const;
    friend constexpr bool operator==(const Place&, const Place&) = default;
    friend constexpr auto operator<=>(const Place& a, const Place& b) {
        if (auto c = a.device <=> b.device; c != 0) return c;
        if (auto c = a.page <=> b.page; c != 0) return c;
        return a.offset <=> b.offset;
    }
};

// The ranges of a place: pages 0-255 of registers 0-31; devices 0-31 of
// registers 0-0xffff.  Refused naming the place otherwise ("page 256 is out
// of range (0 to 255)").
PHYREG_API void checkPlace(const Place& place);

// One place as a person writes it: PAGE:OFFSET or DEV.REG, each number a
// WORD (Number.h), in range; Refused naming `text` otherwise.
PHYREG_API Place placeNamed(std::string_view text);

// A Clause 45 device as IEEE 802.3 45.2 names it: "PMA/PMD" (1), "WIS",
// "PCS", "PHY XS", "DTE XS", "TC", "AN" (7), "Clause 22 extension" (29),
// "vendor 1", "vendor 2" (31); empty for another.
PHYREG_API std::string_view deviceName(unsigned device);

}  // namespace phyreg
