// SPDX-License-Identifier: MIT
// A model file read as YAML but not yet as a model: what the search of
// model folders (Models.cpp) needs to know of every file, its model's
// name, before it reads any of them as a model (whose extends may name
// another file's).
#pragma once

#include <phyreg/ModelFile.h>

#include "Yaml.h"

#include <memory>
#include <string>

namespace phyreg {

struct ModelText {
    std::string origin;  // the file's name in messages
    std::string file;    // the file, whole: the model's origin
    std::shared_ptr<const yaml::Document> document;

    yaml::Node root() const { return document ? document->root() : yaml::Node(); }
};

// Refused (ModelRefused) for a file that is not YAML, Refused for one that
// cannot be read.  `file` is the file whole, the model's origin; the
// source's name (in messages, shortened) for none.
ModelText parseModel(Source& source, std::string file = {});
// The model's name as the file gives it; empty for none.
std::string modelNameOf(const ModelText& text);
std::shared_ptr<const Model> readModel(const ModelText& text, const ExtendedModel& extended);

// `d` decoded as the register `type` is (a compiled type, or a register of
// a model that d's extends): the type's fields, their texts and its
// computed values, but d's names, places, description, reset value and
// readWhole.
void takeType(Description& d, const Description& type);

// A model built into the engine from the text of its model file, of no
// origin; a text that is not sound is the engine's own fault (logic_error).
std::shared_ptr<const Model> builtInModel(std::string_view text, std::string_view file,
                                          const ExtendedModel& extended);

// The text of engine/models/ieee802.3.yaml, built in.
std::string_view ieeeModelText() noexcept;

}  // namespace phyreg
