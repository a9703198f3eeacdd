// SPDX-License-Identifier: MIT
// A decoded register: the record that every consumer of the engine gets for
// a register word, whether decoded alone, read off a dump line or a PHY.
// The model that decoded it, the register's description there (Model.h),
// where it was read, the word, and per field its description, its number
// and its text; the register's computed values beside them.  Decoding a
// word costs a shift and a mask a field: every text is the description's.
#pragma once

#include <phyreg/Export.h>
#include <phyreg/Model.h>
#include <phyreg/Place.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg {

struct PHYREG_API FieldValue {
    const Field* field = nullptr;
    std::uint32_t number = 0;

    // Its text (the description's, the library's own for a compiled type).
    std::string_view text() const noexcept { return text_; }
    // The enumerator's name, for a field of an enumeration; empty otherwise
    // (and for a number that names none).
    std::string_view enumerator() const noexcept;

    void set(const Field& f, std::uint32_t n) noexcept {
        field = &f;
        number = n;
        text_ = f.text(n, digits_);
    }
    FieldValue() = default;
    FieldValue(const FieldValue& other) noexcept { *this = other; }
    FieldValue& operator=(const FieldValue& other) noexcept;

private:
    std::string_view text_;
    char digits_[12] = {};  // the text of a number of a wide field
};

// A computed value of the register, read from the word.
struct ComputedValue {
    const Computed* computed;
    Typed value;
    std::string text;  // the library's text of it: "35", "True"
};

struct PHYREG_API Record {
    const Model* model = nullptr;              // the model that decoded it
    const Description* description = nullptr;  // the register there; null where the model has none
    std::optional<Place> place;                // where it was read; none for a word alone
    std::uint32_t word = 0;
    std::vector<FieldValue> fields;      // in row order
    std::vector<ComputedValue> computed;  // in row order
    std::string error;                   // why it could not be read; empty when it was

    bool failed() const noexcept { return !error.empty(); }
    // A register of fields, not a word alone nor a place of no register.
    bool modelled() const noexcept { return description != nullptr && description->modelled(); }
    // The field named `name`, or null.
    const FieldValue* field(std::string_view name) const noexcept;
    // The name of the model that describes the register: the description's
    // own, or, for a place of no register, the model that decoded it.
    const std::string& modelName() const noexcept;
};

// Decodes words into records by a model's descriptions.
class PHYREG_API Decoder {
public:
    explicit Decoder(const Model& model) : model_(&model) {}

    // The word at `place` as the register the model places there (a place
    // of no register, or a word alone: no fields).  Refused for a word wider
    // than the register.  `into` keeps its room.
    void decode(Record& into, const Place& place, std::uint32_t word);
    // A word of a register, at its place (none for a word type of no
    // place); refused as the register refuses the word (Description::checkWord).
    void decode(Record& into, const Description& description, std::uint32_t word);
    Record decode(const Place& place, std::uint32_t word);
    Record decode(const Description& description, std::uint32_t word);

    const Model& model() const noexcept { return *model_; }

private:
    void fill(Record& into, const Description* description, std::uint32_t word);
    const Model* model_;
};

struct Target;
// A record of a place that could not be read: its place, description and why.
PHYREG_API Record failedRecord(const Model& model, const Target& target, std::string error);

}  // namespace phyreg
