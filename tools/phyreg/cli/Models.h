// SPDX-License-Identifier: MIT
// The model a command decodes with: the --model given (a NAME or a FILE;
// several are layered, a later one winning), or, for a PHY or a dump, the
// model that claims its identifier (phyreg/Models.h); builtin otherwise.
// A model file the search finds that is not sound is said on standard
// error, its faults a line each, and skipped; one given with --model stops
// the command (ModelRefused, status 2).
#pragma once

#include "cli/Commands.h"

#include <phyreg/Model.h>
#include <phyreg/Models.h>
#include <phyreg/Phy.h>

#include <memory>
#include <optional>
#include <vector>

namespace phyreg::cli {

class ModelChoice {
public:
    ModelChoice(Io& io, const Settings& settings) : io_(io), settings_(settings), found_(io) {}

    // The models there are: those built in and those the search finds.
    Models& found();
    // --model's, layered, read once; builtin without --model.
    const Model& given();
    const std::shared_ptr<const Model>& givenModel() {
        given();
        return given_;
    }
    bool byOption() const noexcept { return !settings_.models.empty(); }
    // The model of a PHY or a dump of `identity` (none: no registers 2 and
    // 3): given() with --model, else the one that claims it, else builtin.
    const Model& of(const std::optional<Identity>& identity);
    // Whether any model found claims an identifier: without one, every PHY
    // and dump is decoded by builtin and its identifier needs no reading.
    bool anyClaims();
    // The model of a device's PHY by its identifier (phyreg::chooseModel),
    // kept as the one chosen.
    DeviceChoice ofDevice(Device& device, bool cl45, const Trace& trace,
                          const std::function<void(const std::string&)>& notPutBack);
    // Whether ofDevice() read the device's identifier to choose its model.
    bool identityRead() const noexcept { return identityRead_; }
    // The model found that claimed the identity of() or ofDevice(); null
    // when none did (or --model chose).
    const FoundModel* claimedBy() const noexcept { return claimedBy_; }
    // A note on a PHY no model claims, said once the PHY answers (sayNote).
    void note(std::string text) { note_ = std::move(text); }
    void sayNote();

private:
    // The files the search refused, said once each.
    void sayRefused();

    Io& io_;
    const Settings& settings_;
    Models found_;
    std::shared_ptr<const Model> given_, chosen_;
    const FoundModel* claimedBy_ = nullptr;
    bool identityRead_ = false;
    std::size_t said_ = 0;
    std::string note_;
};

// A model file refused: each fault kept a line ("FILE:LINE:COLUMN: what"),
// "FILE: N more faults" for the rest, then what it comes to ("FILE: 3
// faults; the model is not used").
void sayModelRefused(Io& io, const ModelRefused& refused);

// For a command of no PHY and no dump.
inline const Model& chosenModel(Context& context) { return context.models.given(); }
// For a PHY or a dump of `identity`.
inline const Model& modelFor(Context& context, const std::optional<Identity>& identity) {
    return context.models.of(identity);
}

}  // namespace phyreg::cli
