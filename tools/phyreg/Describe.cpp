/*
 * Reads a generically wrapped value into rows and lays them out as a document. attributeRows()
 * walks the type's attributes, classes each, finds its bits and gets its text; describe() puts the
 * type and the word or text in front and turns the rows into table cells. Number-form types differ
 * in two ways: they have bit masks, and they are introduced by their word.
 */
#include "Describe.h"

namespace phyreg {

namespace {

std::string kindName(const QimType& type, const QimAttr& attr, std::uint32_t bits) {
    switch (kindOf(attr)) {
    case Kind::enumerator: return "enumerator";
    case Kind::method:
    case Kind::methodWithParameters: return "method";
    case Kind::attribute: break;
    }
    // Tested before the bits, so the attribute for the whole word is called word even when it has
    // a mask.
    if (&attr == type.valAttr()) return "word";
    return bits != 0 ? "field" : "attribute";
}

// An enumerator reads as the value it names.
std::optional<std::string> enumeratorText(const QimType& type, const QimAttr& attr) {
    // An enumerator needs no value: its name is turned into text the library reads, a new value is
    // made from that, and its text is taken.
    return textOf(type.genericIf(Qim::String8(libraryText(type, attr.name().charPtr())), true));
}

}  // namespace

std::vector<Row> attributeRows(const Ptr<GenericIf>& value) {
    const QimType& type = *value->type();
    static const std::map<Qim::AttributeId, std::uint32_t> noBits;
    // Other types look up in an empty map, so their masks are 0 and their bits cells stay blank.
    const auto& bits = isNumberForm(type) ? bitsOf(type) : noBits;
    std::vector<Row> rows;
    for (const Ptr<QimAttr>& a : type.attributes()) {
        const Kind kind = kindOf(*a);
        // There are no arguments to call such a method with, so it gets no row.
        if (kind == Kind::methodWithParameters) continue;
        const auto mask = bits.find(a->id());
        const std::uint32_t m = mask == bits.end() ? 0 : mask->second;
        const auto text = kind == Kind::enumerator ? enumeratorText(type, *a) : textOf(readAttribute(value, *a));
        rows.push_back({a->id(), a->name().charPtr(), kindName(type, *a, m), shortNameOf(a->type()), bitsCell(m),
                        resultCell(text)});
    }
    return rows;
}

Scalar typeScalar(const QimType& type) { return {"type", "type", textCell(type.fullName().charPtr())}; }

Document describe(const Ptr<GenericIf>& value) {
    const QimType& type = *value->type();
    Document document;
    document.add(typeScalar(type));
    if (isNumberForm(type)) document.add(Scalar{"word", "word", wordCell(wordOf(value))});
    else document.add(Scalar{"text", "text", resultCell(textOf(value))});
    Table table{"attributes",
                {{"id", "id"}, {"name", "name"}, {"kind", "kind"}, {"type", "type"}, {"bits", "bits"}, {"text", "text"}},
                {}};
    for (Row& r : attributeRows(value)) {
        // The cells have to follow the order of the columns above, since the JSON output pairs the
        // two by index.
        table.rows.push_back({numberCell(static_cast<std::uint64_t>(r.id)), textCell(r.name), textCell(r.kind),
                              textCell(r.type), r.bits, r.text});
    }
    return document.add(std::move(table));
}

}  // namespace phyreg
