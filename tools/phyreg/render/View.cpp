// SPDX-License-Identifier: MIT
#include "render/View.h"

#include <phyreg/Concat.h>
#include <phyreg/Names.h>
#include <phyreg/Number.h>
#include "render/Typed.h"

#include <map>
#include <unordered_map>

namespace phyreg::cli {

namespace {

// Builds one view for each type, with a row for each attribute it can show, and joins it with
// readings of a value to print the attribute table. A row holds what does not depend on the value:
// its JSON head, its aligned text prefix and where a record keeps its value. readAll makes one
// reading for each row in the same order, and the writers pair the two by position, so readings
// must come from the view they are printed with. addDescription takes a value along this whole
// path into a document.
std::string kindName(const QimType& type, const QimAttr& attr, Kind kind, const ZovIvidov::FieldLayout* field) {
    switch (kind) {
    case Kind::enumerator: return "enumerator";
    case Kind::method:
    case Kind::methodWithParameters: return "method";
    case Kind::attribute: break;
    }
    if (&attr == type.valAttr()) return "word";
    return field != nullptr ? "field" : "attribute";
}

View build(const QimType& type) {
    const ZovIvidov::RegisterLayout* layout = ZovIvidov::registerLayout(type);
    View view{&type, layout, {}, {}};
    std::vector<std::vector<std::string_view>> cells{{"id", "name", "kind", "type", "bits", "access"}};
    std::vector<std::string> ids, bitTexts;  // the cells' text, kept while cells refers to it
    // The three reserves keep the strings from moving: a short string may hold its characters
    // inside itself, so a reallocation would leave the views in cells dangling.
    view.rows.reserve(type.attributes().size());  // cells refers to the rows' kind names
    ids.reserve(type.attributes().size());
    bitTexts.reserve(type.attributes().size());
    for (const Ptr<QimAttr>& a : type.attributes()) {
        const Kind kind = kindOf(*a);
        // There are no arguments to call it with, so it gets no row, and a view can have fewer
        // rows than its type has attributes.
        if (kind == Kind::methodWithParameters) continue;
        const ZovIvidov::FieldLayout* field = layout ? layout->field(a->name().string().view()) : nullptr;
        const bool word = layout != nullptr && a->id() == layout->wordId;
        const std::uint32_t mask = field ? field->mask : word ? layout->wordMask() : 0;
        const std::optional<ZovIvidov::Access> access =
            field ? std::optional(field->access) : word ? std::optional(layout->access) : std::nullopt;
        AttributeRow& row = view.rows.emplace_back(AttributeRow{{a->id(), a.ptr()},
                                                                kind,
                                                                kind == Kind::method,
                                                                kindName(type, *a, kind, field),
                                                                mask,
                                                                field,
                                                                access,
                                                                AttributeRow::Source::none,
                                                                0,
                                                                {},
                                                                {},
                                                                {},
                                                                {},
                                                                {}});
        // Later matches override earlier ones: a field replaces the word, and a computed method
        // replaces both.
        if (a.ptr() == type.valAttr()) row.source = AttributeRow::Source::word;
        if (field != nullptr) {
            row.source = AttributeRow::Source::field;
            // field points into layout->fields, so the difference is its position there, which
            // also picks the value in a record's fields.
            row.index = static_cast<std::size_t>(field - layout->fields.data());
            // One slot for each number the field can hold, 8 for three bits and 256 for eight,
            // filled when a record first shows that number. Wider fields leave both lists empty,
            // which tells the record printer to format them each time.
            if (field->width() <= 8) {
                row.lines.resize(std::size_t{1} << field->width());
                row.objects.resize(std::size_t{1} << field->width());
            }
        }
        for (std::size_t m = 0; layout != nullptr && m < layout->methods.size(); ++m) {
            if (layout->methods[m].id == a->id()) row.source = AttributeRow::Source::computed, row.index = m;
        }
        const Cell bitsText = bitsCell(mask);
        const std::string& typeName = acceptedName(a->type());
        // The members that are the same for every value; attributeJson copies them and adds the
        // value and text.
        row.head = {{"id", a->id()},
                    {"name", a->name().charPtr()},
                    {"kind", row.kindName},
                    {"type", a->type() ? Json(typeName) : Json(nullptr)},
                    {"bits", jsonOf(bitsText)},
                    {"access", access ? Json(ZovIvidov::accessName(*access)) : Json(nullptr)}};
        ids.push_back(decimal(static_cast<std::uint64_t>(a->id())));
        bitTexts.push_back(bitsText.text);
        cells.push_back({ids.back(), a->name().string().view(), row.kindName, typeName, bitTexts.back(),
                         access ? ZovIvidov::accessName(*access) : std::string_view("-")});
    }
    std::vector<std::string> prefixes = alignedPrefixes(cells);
    view.heading = concat(prefixes[0], "text\n");
    view.most = view.heading.size();
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        // cells starts with the heading row, so the prefix of row i is at i + 1.
        view.rows[i].prefix = std::move(prefixes[i + 1]);
        // Counts 32 characters for the text and one for the newline, so a prefix of 40 adds 73;
        // the sum sets the room made before a table is written.
        view.most += view.rows[i].prefix.size() + 32 + 1;
    }
    return view;
}

// Owns its readings but refers to the view, which must outlive it; one from View::of does.
class AttributeTable : public Part {
public:
    AttributeTable(const View& view, std::vector<Reading> readings) : view_(view), readings_(std::move(readings)) {}

    std::string_view key() const override { return "attributes"; }

    void text(std::string& out) const override { appendAttributeLines(out, view_, readings_); }
    Json json() const override { return attributesJson(view_, readings_); }

private:
    const View& view_;
    std::vector<Reading> readings_;
};

}  // namespace

// Types are told apart by address, so a type must stay alive and in place after its first use
// here. Callers may keep the reference, since later insertions do not move the view.
const View& View::of(const QimType& type) {
    static std::unordered_map<const QimType*, View> known;  // nodes: a view stays put
    auto at = known.find(&type);
    if (at == known.end()) at = known.emplace(&type, build(type)).first;
    return at->second;
}

std::vector<Reading> readAll(const View& view, const Ptr<GenericIf>& value) {
    std::vector<Reading> readings;
    readAll(view, value, readings);
    return readings;
}

// Empties and refills the caller's vector, so a loop over many values can reuse its storage.
void readAll(const View& view, const Ptr<GenericIf>& value, std::vector<Reading>& readings) {
    readings.clear();
    readings.reserve(view.rows.size());
    for (const AttributeRow& row : view.rows) {
        // An enumerator is not read from the value: its result is made from its own name, in the
        // view's type.
        Ptr<GenericIf> result = row.kind == Kind::enumerator
                                    ? fromText(*view.type, row.named.attr->name().string().view())
                                    : readAttribute(value, row.named, row.call);
        // Must be taken before the result is moved into the reading; without a result the text
        // stays empty.
        Qim::String8 text = result ? result->strRep() : Qim::String8();
        readings.push_back({std::move(result), std::move(text)});
    }
}

// Finds the word by its attribute and parses it back from the text already read. A type without
// such a row gives 0, the same as a word of zero.
std::uint32_t wordIn(const View& view, const std::vector<Reading>& readings) {
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        if (view.rows[i].named.attr == view.type->valAttr()) return parseWord(readings[i].text.view());
    }
    return 0;
}

namespace {

// Adds "value" and "text" to `object`.
Json& withValueAndText(Json& object, const Reading& reading) {
    object["value"] = typedValue(reading.result, reading.text.view());
    // Null means there was no result; a result with empty text keeps an empty string.
    object["text"] = reading.result ? Json(reading.text.view()) : Json(nullptr);
    return object;
}

}  // namespace

Json valueAndText(const Reading& reading) {
    Json object = Json::object();
    return withValueAndText(object, reading);
}

Cell readingCell(const Reading& reading) { return {std::string(reading.shown()), valueAndText(reading)}; }

Json attributeJson(const Json& head, const Reading& reading) {
    Json object = head;
    return withValueAndText(object, reading);
}

void putRow(Chars& line, const AttributeRow& row, std::string_view text) {
    const std::string_view prefix = row.prefix;
    // With no text after it, the prefix loses its padding, so the line does not end in spaces; the
    // stored prefix is left as it is.
    line.put(text.empty() ? prefix.substr(0, prefix.find_last_not_of(' ') + 1) : prefix).put(text).put('\n');
}

void appendAttributeLines(std::string& out, const View& view, const std::vector<Reading>& readings) {
    // Without rows not even the heading is written, which lets renderText drop the blank line
    // before the table.
    if (view.rows.empty()) return;
    Chars line(out, view.most);
    line.put(view.heading);
    for (std::size_t i = 0; i < view.rows.size(); ++i) putRow(line, view.rows[i], readings[i].shown());
}

Json attributesJson(const View& view, const std::vector<Reading>& readings) {
    Json rows = Json::array();
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        rows.push_back(attributeJson(view.rows[i].head, readings[i]));
    }
    return rows;
}

std::unique_ptr<const Part> attributeTable(const View& view, std::vector<Reading> readings) {
    return std::make_unique<AttributeTable>(view, std::move(readings));
}

Scalar typeScalar(const QimType& type) { return {"type", "type", textCell(type.fullName().charPtr())}; }

Document describe(const Ptr<GenericIf>& value) {
    Document document;
    addDescription(document, value);
    return document;
}

// The value must not be null, as its type is looked up first.
void addDescription(Document& document, const Ptr<GenericIf>& value) {
    const QimType& type = *value->type();
    const View& view = View::of(type);
    std::vector<Reading> readings = readAll(view, value);
    document.add(typeScalar(type));
    // Has to come before the readings are moved into the table below, since the word is found in
    // them.
    if (isNumberForm(type)) document.add(Scalar{"word", "word", wordCell(wordIn(view, readings))});
    else document.add(Scalar{"text", "text", textCell(std::string(value->strRep().view()))});
    document.add(attributeTable(view, std::move(readings)));
}

}  // namespace phyreg::cli
