// SPDX-License-Identifier: MIT
// How a register field behaves on the wire: its access kind, one of six,
// written in the field's row of its register's table (RW, RO, LH, LL, RC,
// SC) and published with the register's layout (Layout.h).
#pragma once

#include <ZovIvidov/Export.h>  // the language the headers need

#include <iterator>
#include <optional>
#include <string_view>

namespace ZovIvidov {

enum class Access : unsigned char {
    rw,  // RW  read-write
    ro,  // RO  read only
    lh,  // LH  read only, latched high: holds 1 until read
    ll,  // LL  read only, latched low: holds 0 until read
    rc,  // RC  read only, cleared when read (a counter)
    sc,  // SC  read-write, self-clearing: returns to 0 by itself when done
};

// "RW", "RO", "LH", "LL", "RC" or "SC".
constexpr std::string_view accessName(Access access) noexcept {
    constexpr std::string_view names[] = {"RW", "RO", "LH", "LL", "RC", "SC"};
    const auto i = static_cast<unsigned>(access);
    return i < std::size(names) ? names[i] : std::string_view();
}

// The kind named exactly "RW" .. "SC"; none for any other text.
constexpr std::optional<Access> accessNamed(std::string_view name) noexcept {
    for (unsigned i = 0; i <= static_cast<unsigned>(Access::sc); ++i) {
        if (accessName(static_cast<Access>(i)) == name) return static_cast<Access>(i);
    }
    return std::nullopt;
}

// A field that software cannot write: RO, LH, LL and RC.
constexpr bool isReadOnly(Access access) noexcept {
    return access == Access::ro || access == Access::lh || access == Access::ll || access == Access::rc;
}

// A field the PHY changes by itself, so that a read after a write may
// differ from what was written: the latched ones and RC, which a read
// clears, and SC, which clears itself when done.
constexpr bool changesByItself(Access access) noexcept {
    return access == Access::lh || access == Access::ll || access == Access::rc || access == Access::sc;
}

// Whether a field of `access` holding `value` shows what it latched since
// the last read: an LL field 0 (the condition was lost meanwhile), an LH
// field not 0 (the event came).  The read cleared it: a second read says
// how it is now.
constexpr bool holdsLatched(Access access, unsigned long value) noexcept {
    return (access == Access::ll && value == 0) || (access == Access::lh && value != 0);
}

}  // namespace ZovIvidov
