// SPDX-License-Identifier: MIT
#include <phyreg/Watch.h>

namespace phyreg {

std::vector<Difference> Watch::next(Phy& phy, const std::function<void(const std::string&)>& notPutBack) {
    std::vector<Record> now;
    onPhy(phy, [&] { now = readRecords(phy, targets_); }, notPutBack);
    std::vector<Difference> differences;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const Place& place = targets_[i].place;
        if (last_.empty()) {
            differences.push_back({place, std::nullopt, now[i], {}});
            continue;
        }
        const Record& old = last_[i];
        if (old.failed() == now[i].failed() && old.word == now[i].word && old.error == now[i].error) continue;
        differences.push_back({place, old, now[i], changedFields(old, now[i])});
    }
    last_ = std::move(now);
    return differences;
}

}  // namespace phyreg
