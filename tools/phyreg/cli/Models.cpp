// SPDX-License-Identifier: MIT
#include "cli/Models.h"

#include <phyreg/Concat.h>
#include <phyreg/Number.h>

namespace phyreg::cli {

void sayModelRefused(Io& io, const ModelRefused& e) {
    for (const std::string& fault : e.faults) io.error(fault);
    if (const std::size_t more = e.count - e.faults.size(); more > 0) {
        io.error(concat(e.file, ": ", decimal(more), more == 1 ? " more fault" : " more faults"));
    }
    io.error(e.what());
}

Models& ModelChoice::found() { return found_; }

void ModelChoice::sayRefused() {
    if (!found_.searched()) return;
    const std::vector<ModelRefused>& refused = found_.refused();
    for (; said_ < refused.size(); ++said_) sayModelRefused(io_, refused[said_]);
}

const Model& ModelChoice::given() {
    if (given_ == nullptr) {
        std::vector<std::shared_ptr<const Model>> models;
        for (const std::string& m : settings_.models) {
            try {
                models.push_back(found_.model(m));
            } catch (...) {
                sayRefused();
                throw;
            }
        }
        sayRefused();
        given_ = models.empty() ? builtinModel() : Model::layered(std::move(models));
    }
    return *given_;
}

void ModelChoice::sayNote() {
    if (note_.empty()) return;
    io_.error(note_);
    note_.clear();
}

DeviceChoice ModelChoice::ofDevice(Device& device, bool cl45, const Trace& trace,
                                   const std::function<void(const std::string&)>& notPutBack) {
    DeviceChoice chosen = chooseModel(found_, device, cl45, trace, notPutBack);
    sayRefused();
    chosen_ = chosen.model;
    claimedBy_ = chosen.claimedBy;
    identityRead_ = chosen.identity.has_value();
    return chosen;
}

bool ModelChoice::anyClaims() {
    const bool any = found_.claimsAny();
    sayRefused();
    return any;
}

const Model& ModelChoice::of(const std::optional<Identity>& identity) {
    if (byOption()) return given();
    const Models::Choice choice = found_.choose(identity);
    sayRefused();
    chosen_ = choice.model;
    claimedBy_ = choice.claimedBy;
    return *chosen_;
}

}  // namespace phyreg::cli
