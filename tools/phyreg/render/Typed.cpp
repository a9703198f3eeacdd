// SPDX-License-Identifier: MIT
#include "render/Typed.h"

#include <charconv>

namespace phyreg::cli {

namespace {

// Gives a result its JSON form by the shape of its type. Enumerators, booleans, numbers and
// strings are recovered from the result's text; a composite is read attribute by attribute, each
// going through typedValue again, so objects nest.
std::string_view withoutApostrophes(std::string_view text) {
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') return text.substr(1, text.size() - 2);
    return text;
}

// The contents of a string as the framework quotes it: a backslash escapes
// the character after it.
std::string unquoted(std::string_view text) {
    std::string out;
    const std::string_view inside = withoutApostrophes(text);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (inside[i] == '\\' && i + 1 < inside.size()) ++i;
        out.push_back(inside[i]);
    }
    return out;
}

Json number(std::string_view text) {
    long long n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be one decimal integer that fits: 12 becomes a number, while 0x1f or
    // 12ab stays a string, not the part that parsed.
    if (error != std::errc() || end != text.data() + text.size()) return text;
    return n;
}

Json attributesOf(const Ptr<GenericIf>& value) {
    Json object = Json::object();
    for (const Ptr<QimAttr>& a : value->type()->attributes()) {
        // Enumerators and methods are left out of the object.
        if (kindOf(*a) != Kind::attribute) continue;
        const Ptr<GenericIf> result = readAttribute(value, *a);
        object[a->name().charPtr()] = result ? typedValue(result, result->strRep().view()) : Json(nullptr);
    }
    return object;
}

}  // namespace

Json typedValue(const Ptr<GenericIf>& result, std::string_view text) {
    if (!result) return nullptr;
    switch (shapeOf(*result->type())) {
    case Shape::enumeration: return withoutApostrophes(text);
    case Shape::boolean: return text == "True";
    case Shape::number:
    case Shape::numberForm: return number(text);
    case Shape::string: return unquoted(text);
    case Shape::composite: return attributesOf(result);
    case Shape::opaque: break;
    }
    return text;
}

}  // namespace phyreg::cli
