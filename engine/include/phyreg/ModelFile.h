// SPDX-License-Identifier: MIT
// Model files: a model (Model.h) as a YAML file a person writes, read
// whole and checked whole (docs/models.md has the format and an example),
// and any model written as one.
//
//     name: board-phy
//     identifiers:
//       - {value: 0x11112220, mask: 0xfffffff0}
//     registers:
//       - name: vendorStatus
//         place: '0:17'
//         fields:
//           - {name: speed, bits: 15-14, access: RO, values: {s10: 0, s100: 1, s1000: 2}}
//
// A file that is not sound is refused whole, nothing of it used: every
// fault is found and kept, each "FILE:LINE:COLUMN: what".
#pragma once

#include <phyreg/Error.h>
#include <phyreg/Export.h>
#include <phyreg/Model.h>
#include <phyreg/Source.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg {

// A model file refused: "FILE: 3 faults; the model is not used", the first
// keptFaults of them, and how many there are.
struct PHYREG_API ModelRefused : Refused {
    ModelRefused(const std::string& message, std::string origin, std::vector<std::string> kept, std::size_t all)
        : Refused(message), file(std::move(origin)), faults(std::move(kept)), count(all) {}
    ~ModelRefused() override;
    std::string file;
    std::vector<std::string> faults;  // "FILE:LINE:COLUMN: what", in the order of the file
    std::size_t count;                // every fault
};

// The faults of one file that are kept (and shown) at most; the rest are
// counted.
inline constexpr std::size_t keptFaults = 20;

// The model a file `extends` names, by name; null, with `why` said, for
// none (or one whose own extends make a circle).
using ExtendedModel = std::function<std::shared_ptr<const Model>(std::string_view name, std::string& why)>;

// The model a file holds, its origin the source's name; refused
// (ModelRefused) for a file that is not sound, Refused for one that cannot
// be read.  The models it extends come from `extended`.
PHYREG_API std::shared_ptr<const Model> readModel(Source& source, const ExtendedModel& extended);
// The model a file holds, its extends among the models built in.
PHYREG_API std::shared_ptr<const Model> readModel(Source& source);

// A model as a model file: its name, description, identifiers, extends,
// page register and its own registers, every place quoted; a compiled
// type's register with its `type` and its fields written out, so that the
// file read back describes each register as the model does.
PHYREG_API std::string modelFile(const Model& model);

}  // namespace phyreg
