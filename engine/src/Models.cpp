// SPDX-License-Identifier: MIT
#include "ModelText.h"

#include <phyreg/Models.h>

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <mutex>

namespace phyreg {

// A file of the search: its text read, its model once resolved.
struct Models::File {
    std::string path;
    std::size_t folder;
    std::optional<ModelText> text;   // none once refused
    std::string name;                // its model's, as the file gives it
    enum class State { unread, reading, read, refused } state = State::unread;
    std::shared_ptr<const Model> model;
};

Models::Models(Environment& environment) : environment_(environment) {}
Models::~Models() = default;

namespace {

// A whole file refused, of no fault at a place: "FILE: why; the model is
// not used".
ModelRefused refusalOf(const std::string& file, const std::string& why) {
    return ModelRefused(concat(file, ": ", why, "; the model is not used"), file, {}, 0);
}

std::string claimText(const Identifier& id) { return concat(hex(id.value, 8), "/", hex(id.mask, 8)); }

}  // namespace

const std::vector<std::string>& Models::folders() {
    search();
    return folders_;
}

const std::vector<FoundModel>& Models::found() {
    search();
    return found_;
}

const std::vector<ModelRefused>& Models::refused() {
    search();
    return refused_;
}

std::shared_ptr<const Model> Models::resolve(std::size_t i, std::string& why) {
    File& f = files_[i];
    if (f.state == File::State::read) return f.model;
    if (f.state == File::State::refused) {
        why = concat("the model's file ", f.path, " is refused");
        return nullptr;
    }
    if (f.state == File::State::reading) {
        why = concat("extends make a circle through ", f.name, " (", f.path, ")");
        return nullptr;
    }
    f.state = File::State::reading;
    try {
        f.model = readModel(*f.text, [&](std::string_view name, std::string& inner) -> std::shared_ptr<const Model> {
            for (const auto& m : builtinModels()) {
                if (m->name() == name) return m;
            }
            // The earliest file of the name that is not refused.
            for (std::size_t j = 0; j < files_.size(); ++j) {
                if (files_[j].name != name || files_[j].state == File::State::refused) continue;
                return resolve(j, inner);
            }
            std::vector<std::string_view> names;
            for (const auto& m : builtinModels()) names.push_back(m->name());
            for (const File& other : files_) names.push_back(other.name);
            inner = concat("no model is named ", quote(name), didYouMean(name, names));
            return nullptr;
        });
        f.state = File::State::read;
    } catch (const ModelRefused& e) {
        f.state = File::State::refused;
        refused_.push_back(e);
    }
    f.text.reset();
    return f.model;
}

void Models::search() {
    if (searched_) return;
    searched_ = true;
    folders_ = environment_.modelFolders();
    for (const auto& m : builtinModels()) found_.push_back({m, "", 0, {}, ""});
    // Every file read as YAML first: an extends may name a later one.
    for (std::size_t folder = 0; folder < folders_.size(); ++folder) {
        for (const std::string& path : environment_.modelFilesIn(folders_[folder])) {
            File f{path, folder + 1, std::nullopt, "", File::State::unread, nullptr};
            try {
                const std::unique_ptr<Source> source = environment_.open(path);
                f.text = parseModel(*source, path);
                f.name = modelNameOf(*f.text);
            } catch (const ModelRefused& e) {
                refused_.push_back(e);
                f.state = File::State::refused;
            } catch (const Refused& e) {
                refused_.push_back(refusalOf(path, e.what()));
                f.state = File::State::refused;
            }
            files_.push_back(std::move(f));
        }
    }
    // A name built in, or named twice in one folder, refuses the file; but
    // the installed folder holds the built-in models' own files, there to
    // be read and copied, and those are left alone.
    const std::string installed = installedModelFolder();
    for (std::size_t i = 0; i < files_.size(); ++i) {
        File& f = files_[i];
        if (f.state == File::State::refused || f.name.empty()) continue;
        for (const auto& m : builtinModels()) {
            if (m->name() != f.name) continue;
            if (folders_[f.folder - 1] != installed) {
                refused_.push_back(refusalOf(f.path, concat("the model ", f.name, " is built in: name the file's another")));
            }
            f.state = File::State::refused;
        }
        for (std::size_t j = 0; j < i && f.state != File::State::refused; ++j) {
            File& other = files_[j];
            if (other.folder != f.folder || other.name != f.name) continue;
            for (File* both : {&other, &f}) {
                refused_.push_back(refusalOf(both->path, concat("the model ", f.name, " is named by ", other.path,
                                                                " and ", f.path, " of one folder")));
                both->state = File::State::refused;
            }
        }
    }
    for (std::size_t i = 0; i < files_.size(); ++i) {
        std::string why;
        if (files_[i].state == File::State::unread) resolve(i, why);
    }
    // Two files of one folder claiming one identifier and mask are both
    // refused; of two folders, the later one's claim is shadowed.
    std::vector<std::size_t> usable;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].state == File::State::read) usable.push_back(i);
    }
    std::vector<bool> clash(files_.size(), false);
    for (std::size_t a = 0; a < usable.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            const File &fa = files_[usable[a]], &fb = files_[usable[b]];
            if (fa.folder != fb.folder) continue;
            for (const Identifier& id : fa.model->identifiers()) {
                const auto& other = fb.model->identifiers();
                if (std::find(other.begin(), other.end(), id) == other.end()) continue;
                for (std::size_t k : {usable[b], usable[a]}) {
                    if (clash[k]) continue;
                    refused_.push_back(refusalOf(files_[k].path, concat("identifier ", claimText(id), " is claimed by ",
                                                                        fb.path, " and ", fa.path, " of one folder")));
                    clash[k] = true;
                }
            }
        }
    }
    std::map<std::string, std::size_t> byName;  // a found model's index
    for (const std::size_t i : usable) {
        if (clash[i]) {
            files_[i].state = File::State::refused;
            continue;
        }
        FoundModel found{files_[i].model, files_[i].path, files_[i].folder, {}, ""};
        if (const auto at = byName.find(files_[i].name); at != byName.end()) {
            found.shadowed.push_back("name");
            found.shadowedBy = found_[at->second].file;
        } else {
            byName.emplace(files_[i].name, found_.size());
        }
        for (const Identifier& id : found.model->identifiers()) {
            for (const FoundModel& earlier : found_) {
                const auto& no = earlier.shadowed;
                if (earlier.folder == 0 || std::find(no.begin(), no.end(), "name") != no.end() ||
                    std::find(no.begin(), no.end(), claimText(id)) != no.end()) {
                    continue;
                }
                const auto& ids = earlier.model->identifiers();
                if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
                found.shadowed.push_back(claimText(id));
                if (found.shadowedBy.empty()) found.shadowedBy = earlier.file;
                break;
            }
        }
        found_.push_back(std::move(found));
    }
}

std::shared_ptr<const Model> Models::named(std::string_view name) {
    for (const FoundModel& f : found()) {
        if (f.model->name() == name && std::find(f.shadowed.begin(), f.shadowed.end(), "name") == f.shadowed.end()) {
            return f.model;
        }
    }
    return nullptr;
}

std::shared_ptr<const Model> Models::model(std::string_view given) {
    const bool file = given.find('/') != std::string_view::npos || given.ends_with(".yaml") || given.ends_with(".yml");
    if (!file) {
        if (std::shared_ptr<const Model> m = named(given)) return m;
        std::vector<std::string_view> names;
        for (const FoundModel& f : found()) names.push_back(f.model->name());
        throw UnknownName(concat("no model is named ", quote(given), didYouMean(given, names),
                                 " (phyreg models lists them)"));
    }
    return load(given);
}

std::shared_ptr<const Model> Models::load(std::string_view path) {
    const std::unique_ptr<Source> source = environment_.open(path);
    return readModel(parseModel(*source, path == "-" ? "" : std::string(path)), [&](std::string_view name, std::string& why) -> std::shared_ptr<const Model> {
        if (std::shared_ptr<const Model> m = named(name)) return m;
        std::vector<std::string_view> names;
        for (const FoundModel& f : found()) names.push_back(f.model->name());
        why = concat("no model is named ", quote(name), didYouMean(name, names));
        return nullptr;
    });
}

Models::Choice Models::choose(const std::optional<Identity>& identity) {
    const FoundModel* best = nullptr;
    int bestBits = -1;
    if (identity) {
        for (const FoundModel& f : found()) {
            if (std::find(f.shadowed.begin(), f.shadowed.end(), "name") != f.shadowed.end()) continue;
            for (const Identifier& id : f.model->identifiers()) {
                if (!id.claims(identity->identifier)) continue;
                if (std::find(f.shadowed.begin(), f.shadowed.end(), claimText(id)) != f.shadowed.end()) continue;
                // Most bits of mask first; of as many, the first found (the
                // earlier folder, then the file's name).
                const int bits = std::popcount(id.mask);
                if (bits > bestBits) best = &f, bestBits = bits;
            }
        }
    }
    if (best == nullptr) return {builtinModel(), nullptr};
    return {best->model, best};
}

bool Models::claimsAny() {
    for (const FoundModel& f : found()) {
        if (!f.model->identifiers().empty()) return true;
    }
    return false;
}

namespace {

// chooseModel over `claims` and `choose`, which may each take a lock.
template <class Claims, class Choose>
DeviceChoice chooseFor(Device& device, bool cl45, const Trace& trace,
                       const std::function<void(const std::string&)>& notPutBack, Claims claims, Choose choose) {
    const bool any = claims();
    DeviceChoice chosen{nullptr, nullptr, any ? probeIdentity(device, cl45, trace) : std::nullopt};
    Models::Choice choice = choose(chosen.identity);
    // Unclaimed, it may have been read on another page than 0: read again,
    // page-safe; but all ones is a bus no PHY drives, on every page.
    const bool allOnes = chosen.identity && chosen.identity->identifier == 0xffffffff;
    if (any && device.dump == nullptr && choice.claimedBy == nullptr && !cl45 && !allOnes) {
        Phy paged(device, builtin(), false, trace);
        std::optional<Identity> again;
        onPhy(paged, [&] { again = readIdentity(paged); }, notPutBack);
        if (again && (!chosen.identity || again->identifier != chosen.identity->identifier)) {
            chosen.identity = again;
            choice = choose(again);
        }
    }
    chosen.model = choice.model;
    chosen.claimedBy = choice.claimedBy;
    if (device.dump != nullptr) device.dump->use(*chosen.model);
    return chosen;
}

}  // namespace

DeviceChoice chooseModel(Models& models, Device& device, bool cl45, const Trace& trace,
                         const std::function<void(const std::string&)>& notPutBack) {
    return chooseFor(
        device, cl45, trace, notPutBack, [&] { return models.claimsAny(); },
        [&](const std::optional<Identity>& identity) { return models.choose(identity); });
}

namespace {

// The process's search, and the lock that makes it safe on every thread:
// built whole at first use (the language makes that thread-safe), then
// searched and filled under `lock`.
struct SystemModels {
    std::mutex lock;
    SystemEnvironment environment;
    Models models{environment};
};

SystemModels& systemModels() {
    static SystemModels* const kept = new SystemModels;  // for the process's life: models outlive their users
    return *kept;
}

}  // namespace

std::shared_ptr<const Model> loadModel(std::string_view path) {
    SystemModels& s = systemModels();
    const std::lock_guard lock(s.lock);
    return s.models.load(path);
}

std::shared_ptr<const Model> modelFor(const std::optional<Identity>& identity) {
    SystemModels& s = systemModels();
    const std::lock_guard lock(s.lock);
    return s.models.choose(identity).model;
}

std::vector<FoundModel> foundModels() {
    SystemModels& s = systemModels();
    const std::lock_guard lock(s.lock);
    return s.models.found();
}

std::shared_ptr<const Model> modelNamed(std::string_view given) {
    SystemModels& s = systemModels();
    const std::lock_guard lock(s.lock);
    return s.models.model(given);
}

bool modelsClaimAny() {
    SystemModels& s = systemModels();
    const std::lock_guard lock(s.lock);
    return s.models.claimsAny();
}

DeviceChoice modelOfDevice(Device& device, bool cl45, const Trace& trace,
                           const std::function<void(const std::string&)>& notPutBack) {
    SystemModels& s = systemModels();
    return chooseFor(
        device, cl45, trace, notPutBack,
        [&] {
            const std::lock_guard lock(s.lock);
            return s.models.claimsAny();
        },
        [&](const std::optional<Identity>& identity) {
            const std::lock_guard lock(s.lock);
            return s.models.choose(identity);
        });
}

}  // namespace phyreg
