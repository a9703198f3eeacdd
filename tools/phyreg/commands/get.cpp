// SPDX-License-Identifier: MIT
// get: one attribute of a value, or a method's result; a register's from
// its description.
#include "cli/Commands.h"
#include "cli/Models.h"
#include "render/RecordView.h"
#include "render/View.h"

#include <phyreg/Assign.h>
#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Names.h>
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>

namespace phyreg::cli {

namespace {

// One attribute: its text alone, or the attribute object.
class AttributePart : public Part {
public:
    AttributePart(Json head, Json value, std::string text, bool none)
        : head_(std::move(head)), value_(std::move(value)), text_(std::move(text)), none_(none) {}
    std::string_view key() const override { return ""; }
    void text(std::string& out) const override { out.append(none_ ? "-" : text_).push_back('\n'); }
    Json json() const override { return attributeJson(head_, value_, none_ ? Json(nullptr) : Json(text_)); }

private:
    Json head_, value_;
    std::string text_;
    bool none_;
};

// The descriptor's columns of the attribute `named` of `type`; for one
// the type does not list (an enumeration's value), what the result says.
Json headOf(const QimType& type, const Named& named, std::string_view name, const Ptr<GenericIf>& result) {
    for (const AttributeRow& row : View::of(type).rows) {
        if (row.named.id == named.id) return row.head;
    }
    return {{"id", named.id}, {"name", name}, {"kind", "attribute"},
            {"type", result ? Json(acceptedName(result->type())) : Json(nullptr)}, {"bits", nullptr}};
}

std::unique_ptr<const Part> genericAttribute(const QimType& type, std::string_view text, std::string_view name) {
    const Ptr<GenericIf> value = valueFromText(type, text);
    const Named named = servedAttribute(value, name, "attribute");
    Ptr<GenericIf> result = readAttribute(value, named);
    const Reading reading{result, result ? result->strRep() : Qim::String8()};
    const Json both = valueAndText(reading);
    return std::make_unique<AttributePart>(headOf(type, named, name, result), both["value"],
                                           std::string(reading.shown()), !result);
}

std::unique_ptr<const Part> registerAttribute(const Model& model, const Description& d, std::string_view text,
                                              std::string_view name) {
    const Record record = Decoder(model).decode(d, wordOfText(d, text));
    const View& view = View::of(d);
    const AttributeRow* row = view.row(d.attributeNamed(name));
    if (row == nullptr) {
        std::vector<std::string_view> names;
        for (const AttributeRow& r : view.rows) names.push_back(r.name);
        throw UnknownName(concat(d.shortName, " has no attribute ", quote(name), didYouMean(name, names)));
    }
    return std::make_unique<AttributePart>(row->head, rowValue(*row, record), rowText(*row, record), false);
}

}  // namespace

int runGet(Context& c) {
    const Model& model = chosenModel(c);
    const TypeNamed named = typeNamed(model, c.arguments[0]);
    Document document;
    document.add(named.description ? registerAttribute(model, *named.description, c.arguments[1], c.arguments[2])
                                   : genericAttribute(*named.type, c.arguments[1], c.arguments[2]));
    c.printer.print(document);
    return 0;
}

}  // namespace phyreg::cli
