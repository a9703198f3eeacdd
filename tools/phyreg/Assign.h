// ATTR=VALUE assignments, as set and write take them: each written through
// the generic layer in turn, a refused one named in front of the reason.
#pragma once

#include "Commands.h"
#include "Generic.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace phyreg {

struct Assignment {
    std::string_view text;  // as given: ATTR=VALUE
    std::size_t eq;

    std::string_view attribute() const { return text.substr(0, eq); }
    std::string_view value() const { return text.substr(eq + 1); }
};

// The arguments from `from` on; UsageError for one without '='.
std::vector<Assignment> assignments(const Arguments& arguments, std::size_t from);

// Writes each assignment into `value`, of `type`, in turn; Refused naming
// the one refused.  Returns the bits of the word the assigned attributes
// view, as the library's layout of a register gives them.
std::uint32_t assignAll(const QimType& type, const Ptr<GenericIf>& value, const std::vector<Assignment>& writes);

}  // namespace phyreg
