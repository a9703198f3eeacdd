// SPDX-License-Identifier: MIT
// Two dumps compared register by register: each place whose word differs,
// or that one dump holds and the other does not, with both records and the
// fields that changed.
#pragma once

#include <phyreg/Dump.h>
#include <phyreg/Export.h>
#include <phyreg/Record.h>

#include <optional>
#include <vector>

namespace phyreg {

struct Difference {
    Place place;
    std::optional<Record> old, now;  // one of them none: the place is in one dump only
    std::vector<std::size_t> changed;  // the fields of both whose number differs
};

// In the order of places; each dump's words decoded by its own model (two
// PHYs may be of two models).
PHYREG_API std::vector<Difference> diff(const LoadedDump& a, const LoadedDump& b, const Model& modelOfA,
                                        const Model& modelOfB);
// The fields whose number differs between two records of one place, of
// one register.
PHYREG_API std::vector<std::size_t> changedFields(const Record& old, const Record& now);

}  // namespace phyreg
