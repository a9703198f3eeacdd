// SPDX-License-Identifier: MIT
// Registers of a PHY read again and again, each reading compared with the
// one before: what a person watching a link come up wants to see.  Every
// read clears a latched field, so each reading shows latches as that read
// found them.
#pragma once

#include <phyreg/Diff.h>
#include <phyreg/Export.h>
#include <phyreg/Phy.h>

#include <functional>
#include <string>
#include <vector>

namespace phyreg {

class PHYREG_API Watch {
public:
    explicit Watch(std::vector<Target> targets) : targets_(std::move(targets)) {}

    // One reading, page-safe (see onPhy): the places whose word changed, or
    // that could or could not be read when the reading before could not or
    // could; the first reading gives every place, as new.
    std::vector<Difference> next(Phy& phy, const std::function<void(const std::string&)>& notPutBack);

private:
    std::vector<Target> targets_;
    std::vector<Record> last_;
};

}  // namespace phyreg
