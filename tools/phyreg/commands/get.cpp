// SPDX-License-Identifier: MIT
// get: one attribute of a value, or a method's result.
#include "cli/Commands.h"
#include "render/View.h"

#include <phyreg/Map.h>
#include <phyreg/Names.h>

namespace phyreg::cli {

namespace {

// One attribute: its text alone, or the attribute object.
class AttributePart : public Part {
public:
    AttributePart(Json head, Reading reading) : head_(std::move(head)), reading_(std::move(reading)) {}
    std::string_view key() const override { return ""; }
    void text(std::string& out) const override { out.append(reading_.shown()).push_back('\n'); }
    Json json() const override { return attributeJson(head_, reading_); }

private:
    Json head_;
    Reading reading_;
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

}  // namespace

int runGet(Context& c) {
    const QimType& type = findType(c.arguments[0]);
    const Ptr<GenericIf> value = valueFromText(type, c.arguments[1]);
    const Named named = servedAttribute(value, c.arguments[2], "attribute");
    Ptr<GenericIf> result = readAttribute(value, named);
    Qim::String8 text = result ? result->strRep() : Qim::String8();
    Json head = headOf(type, named, c.arguments[2], result);
    Document document;
    document.add(std::make_unique<AttributePart>(std::move(head), Reading{std::move(result), std::move(text)}));
    c.printer.print(document);
    return 0;
}

}  // namespace phyreg::cli
