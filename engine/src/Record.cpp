// SPDX-License-Identifier: MIT
#include <phyreg/Record.h>

#include <phyreg/Number.h>
#include <phyreg/Target.h>

#include <Qim/Strep.h>

#include <map>
#include <mutex>
#include <unordered_map>

namespace phyreg {

namespace {

// The library's text of every number of each field of a layout, made once:
// the field read through the generic layer from a value whose word holds
// just that number.  A field wider than a byte gets its texts as they are
// asked for.  Kept for the process's life, so records may point into it.
struct Texts {
    // One entry for each field of the layout, at the field's own index, holding the text of number
    // n at position n. The entry of a field wider than keptWidth stays empty and only keeps the
    // later indexes in line.
    std::vector<std::vector<std::string>> byField;
    std::vector<std::unordered_map<std::uint32_t, std::string>> wide;  // nodes: their texts stay put
};

// A field of exactly 8 bits still has its 256 texts made in advance; one of 9 bits goes through
// wideText.
constexpr unsigned keptWidth = 8;

// One lock for both the map of layouts and the wide texts in it. It is not recursive, so nothing
// called while it is held, readText included, may take it again.
std::mutex& textsGuard() {
    static std::mutex guard;
    return guard;
}

// Shifts the number to the field's place, so 3 in a field whose lowest bit is 4 becomes the word
// 0x30, with every other bit zero. The text is copied because the result it is viewed in ends with
// this call.
std::string readText(const QimType& type, const ZovIvidov::FieldLayout& field, std::uint32_t number) {
    const Ptr<GenericIf> value = fromWord(type, number << field.lo);
    const Ptr<GenericIf> result = readAttribute(value, Named{field.id, nullptr}, false);
    return std::string(result->strRep().view());
}

// The map is keyed by the layout's address, so a layout must stay where it is. The lock is held
// while the texts are made, so a second thread waits for them instead of making them again. Map
// nodes do not move, which keeps the returned reference good after later insertions.
Texts& textsOf(const QimType& type, const ZovIvidov::RegisterLayout& layout) {
    static std::map<const ZovIvidov::RegisterLayout*, Texts> known;
    const std::lock_guard lock(textsGuard());
    if (const auto at = known.find(&layout); at != known.end()) return at->second;
    Texts texts;
    texts.wide.resize(layout.fields.size());
    for (const ZovIvidov::FieldLayout& f : layout.fields) {
        // Added before the width is tested, so that a wide field takes up an index too.
        std::vector<std::string>& all = texts.byField.emplace_back();
        if (f.width() > keptWidth) continue;
        for (std::uint32_t n = 0; n < (1u << f.width()); ++n) all.push_back(readText(type, f, n));
    }
    return known.emplace(&layout, std::move(texts)).first->second;
}

const std::string* wideText(Texts& texts, const QimType& type, std::size_t field,
                          const ZovIvidov::FieldLayout& layout, std::uint32_t number) {
    // Decoders share these texts, so both the lookup and the insertion need the lock. The string
    // can be read after it is released, since a text once kept is not changed or removed.
    const std::lock_guard lock(textsGuard());
    auto& kept = texts.wide[field];
    auto at = kept.find(number);
    if (at == kept.end()) at = kept.emplace(number, readText(type, layout, number)).first;
    return &at->second;
}

// The result of a method without parameters, typed as a program takes it.
Typed typedResult(const Ptr<GenericIf>& result, std::string_view text) {
    if (!result) return std::monostate{};
    switch (shapeOf(*result->type())) {
    case Shape::boolean: return text == "True";
    case Shape::number:
    case Shape::numberForm: {
        long long n = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The whole text must be the number: "12" becomes 12, while "12 x", an empty text or a
        // number too large for long long stays a string.
        if (error == std::errc() && end == text.data() + text.size()) return n;
        break;
    }
    default: break;
    }
    return std::string(text);
}

}  // namespace

// Empty when the layout has no enumerator for this number.
std::string_view FieldValue::enumerator() const noexcept {
    const ZovIvidov::EnumeratorLayout* e = layout->enumerator(number);
    return e ? e->name : std::string_view();
}

// The pointer is into this record's own fields, so decoding into the record again may change what
// it points to or leave it dangling.
const FieldValue* Record::field(std::string_view name) const noexcept {
    for (const FieldValue& f : fields)
        if (f.layout->name == name) return &f;
    return nullptr;
}

// What a decoder keeps of each type it met: its layout, its texts and its
// methods; found by type, and by map entry for the places of a dump.
struct Decoder::Known {
    struct Type {
        const ZovIvidov::RegisterLayout* layout;
        Texts* texts;
        // fill pairs these with the layout's methods by index, so the two lists must stay in step,
        // one attribute for each method.
        std::vector<const QimAttr*> methods;  // in row order, with the layout's
    };
    // A map for its steady nodes: byEntry points at the values in it.
    std::map<const QimType*, Type> types;
    // One slot for each entry of the default map, null until that entry is first decoded; it saves
    // the search by type afterwards.
    std::vector<Type*> byEntry = std::vector<Type*>(defaultMap().size());

    Type& of(const QimType& type) {
        if (const auto at = types.find(&type); at != types.end()) return at->second;
        const ZovIvidov::RegisterLayout* layout = ZovIvidov::registerLayout(type);
        Type known{layout, layout ? &textsOf(type, *layout) : nullptr, {}};
        if (layout != nullptr) {
            for (const ZovIvidov::MethodLayout& m : layout->methods) {
                for (const Ptr<QimAttr>& a : type.attributes()) {
                    if (a->id() == m.id) known.methods.push_back(a.ptr());
                }
            }
        }
        return types.emplace(&type, std::move(known)).first->second;
    }
};

Decoder::Decoder() : known_(std::make_unique<Known>()) {}
// Defined here, where Known is complete, as the unique_ptr needs in order to delete it.
Decoder::~Decoder() = default;

// Sets everything in the record but its place, which the callers set. A record may be used again
// and again, so each path must overwrite or clear what the last decode left.
void Decoder::fill(Record& into, const Entry* entry, const QimType* type, std::uint32_t word) {
    into.entry = entry;
    into.type = type;
    into.word = word;
    into.text = Qim::valueToStrep(word);
    into.computed.clear();
    into.error.clear();
    if (type == nullptr) {
        into.layout = nullptr;
        into.fields.clear();
        return;
    }
    Known::Type* cached = nullptr;
    if (entry != nullptr && entry->type == type) {
        // The index is the distance from the start of the default map, so the entry must be an
        // element of that map and not a copy.
        const auto index = static_cast<std::size_t>(entry - defaultMap().data());
        if (known_->byEntry[index] == nullptr) known_->byEntry[index] = &known_->of(*type);
        cached = known_->byEntry[index];
    } else {
        cached = &known_->of(*type);
    }
    Known::Type& known = *cached;
    into.layout = known.layout;
    if (known.layout == nullptr) {
        into.fields.clear();
        return;
    }
    const std::span<const ZovIvidov::FieldLayout> fields = known.layout->fields;
    // Decoding the same type again keeps the storage; each element is overwritten below.
    if (into.fields.size() != fields.size()) into.fields.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const ZovIvidov::FieldLayout& f = fields[i];
        const std::uint32_t number = f.get(word);
        const std::string* text = f.width() <= keptWidth ? &known.texts->byField[i][number]
                                                         : wideText(*known.texts, *type, i, f, number);
        into.fields[i] = {&f, number, text};
    }
    if (!known.methods.empty()) {
        const Ptr<GenericIf> value = fromWord(*type, word);
        for (std::size_t i = 0; i < known.methods.size(); ++i) {
            const Ptr<GenericIf> result = readAttribute(value, *known.methods[i]);
            std::string text = result ? std::string(result->strRep().view()) : std::string();
            // Braces evaluate from left to right, so typedResult reads the text before it is moved
            // away.
            into.computed.push_back({&known.layout->methods[i], typedResult(result, text), std::move(text)});
        }
    }
}

void Decoder::decode(Record& into, const Place& place, std::uint32_t word) {
    const Entry* entry = entryAt(place);
    // Only a word past 16 bits is checked, and only where the entry has a type: 0xffff skips the
    // check, 0x10000 does not. It comes before fill, so a throw leaves the record as it was.
    if (word > 0xffff && entry != nullptr && entry->type != nullptr) checkRegisterWord(*entry->type, word);
    fill(into, entry, entry ? entry->type : nullptr, word);
    into.place = place;
}

void Decoder::decode(Record& into, const QimType& type, std::uint32_t word) {
    valueFromWord(type, word);  // refused as the type refuses it: an Address of more than 21 bits
    const Entry* entry = entryOf(type);
    fill(into, entry, &type, word);
    // A type without an entry has no place, and one left from an earlier decode must not remain.
    if (entry != nullptr) into.place = Place{entry->page, entry->offset};
    else into.place.reset();
}

Record Decoder::decode(const Place& place, std::uint32_t word) {
    Record r;
    decode(r, place, word);
    return r;
}

Record Decoder::decode(const QimType& type, std::uint32_t word) {
    Record r;
    decode(r, type, word);
    return r;
}

// Keeps what is known of the target without a word having been read: the fields and computed
// values stay empty, and the entry, type and layout are null where the target has no entry.
Record failedRecord(const Target& target, std::string error) {
    Record r;
    r.entry = target.entry;
    r.place = target.place;
    r.type = target.entry ? target.entry->type : nullptr;
    r.layout = target.entry ? target.entry->layout : nullptr;
    r.error = std::move(error);
    return r;
}

}  // namespace phyreg
