// SPDX-License-Identifier: MIT
#include <phyreg/Record.h>

#include <phyreg/Target.h>

#include <Qim/Strep.h>

#include <cstring>

namespace phyreg {

FieldValue& FieldValue::operator=(const FieldValue& other) noexcept {
    field = other.field;
    number = other.number;
    std::memcpy(digits_, other.digits_, sizeof digits_);
    // A text of the other's own digits is of these now.
    const bool own = other.text_.data() >= other.digits_ && other.text_.data() < other.digits_ + sizeof other.digits_;
    text_ = own ? std::string_view(digits_ + (other.text_.data() - other.digits_), other.text_.size()) : other.text_;
    return *this;
}

std::string_view FieldValue::enumerator() const noexcept {
    const Enumerator* e = field->enumerator(number);
    return e ? std::string_view(e->name) : std::string_view();
}

const FieldValue* Record::field(std::string_view name) const noexcept {
    for (const FieldValue& f : fields)
        if (f.field->name == name) return &f;
    return nullptr;
}

const std::string& Record::modelName() const noexcept {
    static const std::string none;  // built whole at first use: the language makes that thread-safe
    if (description != nullptr && description->model != nullptr) return description->model->name();
    return model ? model->name() : none;
}

namespace {

// The library's text of a computed value: what its wrapper's strRep says.
std::string textOf(const Typed& value) {
    if (const auto* b = std::get_if<bool>(&value)) return std::string(Qim::valueToStrep(*b).view());
    if (const auto* n = std::get_if<long long>(&value)) return std::string(Qim::valueToStrep(*n).view());
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    return {};
}

}  // namespace

void Decoder::fill(Record& into, const Description* d, std::uint32_t word) {
    into.model = model_;
    into.description = d;
    into.word = word;
    into.computed.clear();
    into.error.clear();
    if (d == nullptr) {
        into.fields.clear();
        return;
    }
    const std::vector<Field>& fields = d->fields;
    if (into.fields.size() != fields.size()) into.fields.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) into.fields[i].set(fields[i], fields[i].get(word));
    for (const Computed& c : d->computed) {
        Typed value = c.read(word);
        std::string text = textOf(value);
        into.computed.push_back({&c, std::move(value), std::move(text)});
    }
}

void Decoder::decode(Record& into, const Place& place, std::uint32_t word) {
    const Description* d = model_->at(place);
    if (word > 0xffff && d != nullptr && d->modelled()) d->checkWord(word);
    fill(into, d, word);
    into.place = place;
}

void Decoder::decode(Record& into, const Description& d, std::uint32_t word) {
    d.checkWord(word);
    fill(into, &d, word);
    if (const Place* p = d.place()) into.place = *p;
    else into.place.reset();
}

Record Decoder::decode(const Place& place, std::uint32_t word) {
    Record r;
    decode(r, place, word);
    return r;
}

Record Decoder::decode(const Description& d, std::uint32_t word) {
    Record r;
    decode(r, d, word);
    return r;
}

Record failedRecord(const Model& model, const Target& target, std::string error) {
    Record r;
    r.model = &model;
    r.description = target.description;
    r.place = target.place;
    r.error = std::move(error);
    return r;
}

}  // namespace phyreg
