// SPDX-License-Identifier: MIT
#include "render/View.h"

#include <phyreg/Concat.h>
#include <phyreg/Names.h>
#include <phyreg/Number.h>
#include "render/Typed.h"

#include <unordered_map>

namespace phyreg::cli {

namespace {

std::string kindName(const QimType& type, const QimAttr& attr, Kind kind) {
    switch (kind) {
    case Kind::enumerator: return "enumerator";
    case Kind::method:
    case Kind::methodWithParameters: return "method";
    case Kind::attribute: break;
    }
    return &attr == type.valAttr() ? "word" : "attribute";
}

// The heading, each row's columns before the text and its JSON head, once
// the rows have their cells.
void align(View& view) {
    std::vector<std::vector<std::string_view>> cells{{"id", "name", "kind", "type", "bits", "access"}};
    std::vector<std::string> ids, bits;  // the cells' text, kept while cells refers to it
    ids.reserve(view.rows.size());
    bits.reserve(view.rows.size());
    for (AttributeRow& row : view.rows) {
        const Cell bitsText = bitsCell(row.mask);
        row.head = {{"id", row.id},
                    {"name", row.name},
                    {"kind", row.kindName},
                    {"type", row.type.empty() ? Json(nullptr) : Json(row.type)},
                    {"bits", jsonOf(bitsText)},
                    {"access", row.access ? Json(ZovIvidov::accessName(*row.access)) : Json(nullptr)}};
        ids.push_back(decimal(static_cast<std::uint64_t>(row.id)));
        bits.push_back(bitsText.text);
        cells.push_back({ids.back(), row.name, row.kindName, row.type.empty() ? std::string_view("-") : row.type,
                         bits.back(), row.access ? ZovIvidov::accessName(*row.access) : std::string_view("-")});
    }
    std::vector<std::string> prefixes = alignedPrefixes(cells);
    view.heading = concat(prefixes[0], "text\n");
    view.most = view.heading.size();
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        view.rows[i].prefix = std::move(prefixes[i + 1]);
        view.most += view.rows[i].prefix.size() + 32 + 1;
    }
}

View build(const QimType& type) {
    View view;
    view.type = &type;
    view.rows.reserve(type.attributes().size());
    for (const Ptr<QimAttr>& a : type.attributes()) {
        const Kind kind = kindOf(*a);
        if (kind == Kind::methodWithParameters) continue;
        AttributeRow row{};
        row.id = a->id();
        row.name = a->name().string().view();
        row.kindName = kindName(type, *a, kind);
        row.type = a->type() ? acceptedName(a->type()) : std::string();
        row.source = AttributeRow::Source::none;
        row.named = {a->id(), a.ptr()};
        row.kind = kind;
        row.call = kind == Kind::method;
        view.rows.push_back(std::move(row));
    }
    align(view);
    return view;
}

// A register's rows: its word, then its fields and computed values in the
// order of their ids, as its type's attributes are.
View build(const Description& d) {
    View view;
    view.description = &d;
    AttributeRow word{};
    word.id = d.wordId;
    word.name = "value";
    word.kindName = "word";
    word.type = d.wordType;
    word.mask = d.wordBits;
    word.access = d.access;
    word.source = AttributeRow::Source::word;
    view.rows.push_back(std::move(word));
    std::vector<AttributeRow> rows;
    for (std::size_t i = 0; i < d.fields.size(); ++i) {
        const Field& f = d.fields[i];
        AttributeRow row{};
        row.id = f.id;
        row.name = f.name;
        row.kindName = "field";
        row.type = f.type;
        row.mask = f.mask;
        row.access = f.access;
        row.source = AttributeRow::Source::field;
        row.index = i;
        if (f.width() <= Field::keptWidth) {
            row.lines.resize(std::size_t{1} << f.width());
            row.objects.resize(std::size_t{1} << f.width());
        }
        rows.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < d.computed.size(); ++i) {
        const Computed& c = d.computed[i];
        AttributeRow row{};
        row.id = c.id;
        row.name = c.name;
        row.kindName = "method";
        row.type = c.type;
        row.source = AttributeRow::Source::computed;
        row.index = i;
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const AttributeRow& a, const AttributeRow& b) { return a.id < b.id; });
    for (AttributeRow& row : rows) view.rows.push_back(std::move(row));
    align(view);
    return view;
}

// Per thread: the tool has one, and a view's lines made the first time
// they are shown (its mutable members) then stay with the thread that made
// them, so no view is filled by two threads at once.  Initial-exec, as the
// framework's are: only programs link this, and the tool then needs no
// dynamic loader's TLS lookup (nor ld-linux among its libraries).
template <class Key>
const View& kept(const Key& key) {
    thread_local std::unordered_map<const Key*, View> known  // nodes: a view stays put
        __attribute__((tls_model("initial-exec")));
    auto at = known.find(&key);
    if (at == known.end()) at = known.emplace(&key, build(key)).first;
    return at->second;
}

}  // namespace

const View& View::of(const QimType& type) { return kept(type); }

const View& View::of(const Description& description) {
    // A dump asks for the same few views over and over: a few slots by
    // address before the map, per thread as the map is.
    struct Slot {
        const Description* description;
        const View* view;
    };
    constinit thread_local Slot slots[64] __attribute__((tls_model("initial-exec"))) = {};
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(&description) >> 4) % std::size(slots)];
    if (slot.description != &description) slot = {&description, &kept(description)};
    return *slot.view;
}

const AttributeRow* View::row(std::string_view name) const noexcept {
    for (const AttributeRow& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<Reading> readAll(const View& view, const Ptr<GenericIf>& value) {
    std::vector<Reading> readings;
    readings.reserve(view.rows.size());
    for (const AttributeRow& row : view.rows) {
        Ptr<GenericIf> result = row.kind == Kind::enumerator ? fromText(*view.type, row.name)
                                                             : readAttribute(value, row.named, row.call);
        Qim::String8 text = result ? result->strRep() : Qim::String8();
        readings.push_back({std::move(result), std::move(text)});
    }
    return readings;
}

Json valueAndText(const Reading& reading) {
    return {{"value", typedValue(reading.result, reading.text.view())},
            {"text", reading.result ? Json(reading.text.view()) : Json(nullptr)}};
}

Cell readingCell(const Reading& reading) { return {std::string(reading.shown()), valueAndText(reading)}; }

Json attributeJson(const Json& head, const Json& value, const Json& text) {
    Json object = head;
    object["value"] = value;
    object["text"] = text;
    return object;
}

void putRow(Chars& line, const AttributeRow& row, std::string_view text) {
    const std::string_view prefix = row.prefix;
    // With no text after it, the prefix loses its padding, so the line does not end in spaces; the
    // stored prefix is left as it is.
    line.put(text.empty() ? prefix.substr(0, prefix.find_last_not_of(' ') + 1) : prefix).put(text).put('\n');
}

namespace {

class AttributeTable : public Part {
public:
    AttributeTable(const View& view, std::vector<Reading> readings) : view_(view), readings_(std::move(readings)) {}

    std::string_view key() const override { return "attributes"; }

    void text(std::string& out) const override {
        if (view_.rows.empty()) return;
        Chars line(out, view_.most);
        line.put(view_.heading);
        for (std::size_t i = 0; i < view_.rows.size(); ++i) putRow(line, view_.rows[i], readings_[i].shown());
    }

    Json json() const override {
        Json rows = Json::array();
        for (std::size_t i = 0; i < view_.rows.size(); ++i) {
            const Json both = valueAndText(readings_[i]);
            rows.push_back(attributeJson(view_.rows[i].head, both["value"], both["text"]));
        }
        return rows;
    }

private:
    const View& view_;
    std::vector<Reading> readings_;
};

}  // namespace

Scalar typeScalar(std::string_view fullName) { return {"type", "type", textCell(std::string(fullName))}; }

Document describe(const Ptr<GenericIf>& value) {
    const QimType& type = *value->type();
    const View& view = View::of(type);
    std::vector<Reading> readings = readAll(view, value);
    Document document;
    document.add(typeScalar(type.fullName().string().view()));
    if (isNumberForm(type)) document.add(Scalar{"word", "word", wordCell(wordOf(value))});
    else document.add(Scalar{"text", "text", textCell(std::string(value->strRep().view()))});
    document.add(std::make_unique<AttributeTable>(view, std::move(readings)));
    return document;
}

}  // namespace phyreg::cli
