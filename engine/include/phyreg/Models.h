// SPDX-License-Identifier: MIT
// The models a PHY may be decoded by: those built in, and every model file
// found in the folders of an Environment's search (Source.h), in order.
// A model file claims identifiers; a PHY's identifier (registers 2 and 3)
// chooses the model that claims it with the most specific mask, at the
// same mask the one of the earlier folder.  A PHY whose identifier no
// model claims, and one without an identifier, is decoded by `builtin`.
//
// A model is named once: a file of a later folder naming a model an
// earlier folder has is shadowed (and so is its claim of an identifier and
// mask an earlier folder's file claims); two files of one folder that
// name one model, or claim one identifier and mask, are both refused, and
// so is a file naming a model built in.  A file that is not sound is
// refused and skipped; each refusal is kept to be said.
#pragma once

#include <phyreg/Export.h>
#include <phyreg/Model.h>
#include <phyreg/ModelFile.h>
#include <phyreg/Phy.h>
#include <phyreg/Source.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg {

// A model as the search found it.
struct FoundModel {
    std::shared_ptr<const Model> model;
    std::string file;           // empty for a model built in
    std::size_t folder = 0;     // of the search, from 1; 0 for a model built in
    std::vector<std::string> shadowed;  // what of it an earlier folder's model wins over: "name", "0x.../0x..."
    std::string shadowedBy;     // that model's file
};

class PHYREG_API Models {
public:
    explicit Models(Environment& environment);
    Models(const Models&) = delete;
    Models& operator=(const Models&) = delete;
    ~Models();

    // The folders searched, in order.
    const std::vector<std::string>& folders();
    // Every model found: those built in, then each folder's in the order of
    // its files; the folders are searched the first time any is asked for.
    const std::vector<FoundModel>& found();
    // The files found that were refused, in the order found.
    const std::vector<ModelRefused>& refused();
    // Whether the folders were searched yet.
    bool searched() const noexcept { return searched_; }
    // A model built in or found, by name; null for none.
    std::shared_ptr<const Model> named(std::string_view name);
    // A model as a person names it: a FILE when `given` holds a '/' or ends
    // in .yaml or .yml (read as it is, its extends among the models built
    // in and found), a NAME otherwise.  Refused for a NAME of no model
    // ("no model is named x; did you mean ...?"), ModelRefused for a file
    // that is not sound.
    std::shared_ptr<const Model> model(std::string_view given);
    // A model file, read as it is (a FILE as model() reads it).
    std::shared_ptr<const Model> load(std::string_view path);

    struct Choice {
        std::shared_ptr<const Model> model;
        const FoundModel* claimedBy;  // the model that claims the identifier; null: none does
    };
    // The model of a PHY of `identity` (none: it has no registers 2 and 3).
    Choice choose(const std::optional<Identity>& identity);
    // Whether any model found claims an identifier: when none does, every
    // PHY is decoded by `builtin`, its identifier unread.
    bool claimsAny();

private:
    struct File;
    void search();
    std::shared_ptr<const Model> resolve(std::size_t file, std::string& why);

    Environment& environment_;
    bool searched_ = false;
    std::vector<std::string> folders_;
    std::vector<FoundModel> found_;
    std::vector<ModelRefused> refused_;
    std::vector<File> files_;
};

// The model of a device's PHY, by its identifier (probeIdentity, Phy.h),
// which is read only where a model found claims one.  Registers 2 and 3
// as they stand that no model claims are read again as builtin reads them,
// on page 0: a paged PHY may have been left on a page where they are not
// the identifier.  A dump is paged as the model chosen is.
struct DeviceChoice {
    std::shared_ptr<const Model> model;
    const FoundModel* claimedBy;        // the model that claims the identifier; null: none does
    std::optional<Identity> identity;  // as read; none when not read, or not readable
};
PHYREG_API DeviceChoice chooseModel(Models& models, Device& device, bool cl45, const Trace& trace,
                                    const std::function<void(const std::string&)>& notPutBack);

// The search of the process's own environment (SystemEnvironment), made
// once; safe to use from any thread (none of these holds it during bus
// access).
// A model file read as `--model FILE` reads it.
PHYREG_API std::shared_ptr<const Model> loadModel(std::string_view path);
// The model of a PHY of `identity`, by the search.
PHYREG_API std::shared_ptr<const Model> modelFor(const std::optional<Identity>& identity);
// Every model of the search, as Models::found gives them.
PHYREG_API std::vector<FoundModel> foundModels();
// A model as --model takes it (Models::model).
PHYREG_API std::shared_ptr<const Model> modelNamed(std::string_view given);
// chooseModel by the search.
PHYREG_API DeviceChoice modelOfDevice(Device& device, bool cl45, const Trace& trace,
                                      const std::function<void(const std::string&)>& notPutBack);
// Models::claimsAny of the search.
PHYREG_API bool modelsClaimAny();

}  // namespace phyreg
