#include <phyreg/Record.h>

#include <phyreg/Number.h>

#include <Qim/Strep.h>

#include <map>
#include <mutex>

namespace phyreg {

namespace {

// The library's text of every number of each field of a layout, made once:
// the field read through the generic layer from a value whose word holds
// just that number.  Fields wider than a byte keep no table; their texts are
// made when asked.
struct Texts {
    std::vector<std::vector<std::string>> byField;
};

constexpr unsigned keptWidth = 8;

std::string readText(const QimType& type, const ZovIvidov::FieldLayout& field, std::uint32_t number) {
    const Ptr<GenericIf> value = fromWord(type, number << field.lo);
    const Ptr<GenericIf> result = readAttribute(value, Named{field.id, nullptr}, false);
    return std::string(result->strRep().view());
}

const Texts& textsOf(const QimType& type, const ZovIvidov::RegisterLayout& layout) {
    static std::mutex guard;
    static std::map<const ZovIvidov::RegisterLayout*, Texts> known;
    const std::lock_guard lock(guard);
    if (const auto at = known.find(&layout); at != known.end()) return at->second;
    Texts texts;
    for (const ZovIvidov::FieldLayout& f : layout.fields) {
        std::vector<std::string>& all = texts.byField.emplace_back();
        if (f.width() > keptWidth) continue;
        for (std::uint32_t n = 0; n < (1u << f.width()); ++n) all.push_back(readText(type, f, n));
    }
    return known.emplace(&layout, std::move(texts)).first->second;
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
        if (error == std::errc() && end == text.data() + text.size()) return n;
        break;
    }
    default: break;
    }
    return std::string(text);
}

}  // namespace

std::string_view FieldValue::enumerator() const noexcept {
    const ZovIvidov::EnumeratorLayout* e = layout->enumerator(number);
    return e ? e->name : std::string_view();
}

const FieldValue* Record::field(std::string_view name) const noexcept {
    for (const FieldValue& f : fields)
        if (f.layout->name == name) return &f;
    return nullptr;
}

// What a decoder keeps of each type it met: its texts, its methods, and the
// extra texts of wide fields.
struct Decoder::Known {
    struct Type {
        const Texts* texts;
        std::vector<const QimAttr*> methods;  // in row order, with the layout's
        std::vector<std::string> wide;        // room for wide fields' texts, one a field
    };
    std::map<const QimType*, Type> types;
};

Decoder::Decoder() : known_(std::make_unique<Known>()) {}
Decoder::~Decoder() = default;

void Decoder::fill(Record& into, const Entry* entry, const QimType* type, std::uint32_t word) {
    into.entry = entry;
    into.type = type;
    into.layout = type ? ZovIvidov::registerLayout(*type) : nullptr;
    into.word = word;
    into.text = Qim::valueToStrep(word);
    into.fields.clear();
    into.computed.clear();
    into.error.clear();
    if (type == nullptr) return;
    auto at = known_->types.find(type);
    if (at == known_->types.end()) {
        Known::Type known{into.layout ? &textsOf(*type, *into.layout) : nullptr, {}, {}};
        if (into.layout != nullptr) {
            for (const ZovIvidov::MethodLayout& m : into.layout->methods) {
                for (const Ptr<QimAttr>& a : type->attributes()) {
                    if (a->id() == m.id) known.methods.push_back(a.ptr());
                }
            }
            known.wide.resize(into.layout->fields.size());
        }
        at = known_->types.emplace(type, std::move(known)).first;
    }
    Known::Type& known = at->second;
    if (into.layout == nullptr) return;
    into.fields.reserve(into.layout->fields.size());
    for (std::size_t i = 0; i < into.layout->fields.size(); ++i) {
        const ZovIvidov::FieldLayout& f = into.layout->fields[i];
        const std::uint32_t number = f.get(word);
        std::string_view text;
        if (f.width() <= keptWidth) {
            text = known.texts->byField[i][number];
        } else {
            known.wide[i] = readText(*type, f, number);
            text = known.wide[i];
        }
        into.fields.push_back({&f, number, text});
    }
    if (!known.methods.empty()) {
        const Ptr<GenericIf> value = fromWord(*type, word);
        for (std::size_t i = 0; i < known.methods.size(); ++i) {
            const Ptr<GenericIf> result = readAttribute(value, *known.methods[i]);
            std::string text = result ? std::string(result->strRep().view()) : std::string();
            into.computed.push_back({&into.layout->methods[i], typedResult(result, text), std::move(text)});
        }
    }
}

void Decoder::decode(Record& into, const Place& place, std::uint32_t word) {
    const Entry* entry = entryAt(place.page, place.offset);
    if (entry != nullptr && entry->type != nullptr) checkRegisterWord(*entry->type, word);
    fill(into, entry, entry ? entry->type : nullptr, word);
    into.place = place;
}

void Decoder::decode(Record& into, const QimType& type, std::uint32_t word) {
    valueFromWord(type, word);  // refused as the type refuses it: an Address of more than 21 bits
    const Entry* entry = entryOf(type);
    fill(into, entry, &type, word);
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

Record failedRecord(const Entry& entry, std::string error) {
    Record r;
    r.entry = &entry;
    r.place = Place{entry.page, entry.offset};
    r.type = entry.type;
    r.layout = entry.layout;
    r.error = std::move(error);
    return r;
}

}  // namespace phyreg
