// SPDX-License-Identifier: MIT
#include "Enumerators.h"
#include "Memo.h"

#include <phyreg/Generic.h>

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Names.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>

#include <ZovIvidov/Layout.h>

#include <Qim/Exception.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

namespace phyreg {

namespace {

// Converts between text or 32-bit words and generic values, steered by the runtime description of
// each type. shapeOf sorts a type and caches the answer; libraryText uses that shape to respell
// the given text for the library, and fromText builds the value from the result. An attribute is
// first looked up by name into a Named, its id plus its description, which readAttribute and
// writeAttribute then take. wordOf leads back to a number, by reading the value attribute of a
// number form and parsing its text.
const QimAttr* attributeWithId(const QimType& type, Qim::AttributeId id) {
    for (const Ptr<QimAttr>& a : type.attributes()) {
        if (a->id() == id) return a.ptr();
    }
    return nullptr;
}

// The argument list of a method without parameters, made once: the
// wrapper copies the list it is given.  Built whole at first use (the
// language makes that thread-safe) and pinned: every thread hands it on by
// reference, and a count that threads race on while the framework's
// thread-safe switch is off can never free it.
const Ptr<const GenericIf>& emptyArguments() {
    static const Ptr<const GenericIf> none = [] {
        Ptr<const GenericIf> list = Qim::GenericIf::List_::List_Is(Qim::GenericIf::List{});
        list->referencesLeak();
        return list;
    }();
    return none;
}

// The test is compared with the flag, so true gives the names under "Qim::" and false gives all
// the rest: a type falls in exactly one of the two lists.
std::vector<QimType*> typesWhere(bool framework) {
    std::vector<QimType*> types;
    for (const Qim::Name& name : QimType::typeNodeNames()) {
        if (name.string().view().starts_with("Qim::") == framework) types.push_back(QimType::typeNode(name));
    }
    return types;
}

// The framework's value types by full name: its unsigned family U1 to U32
// ("Qim::U" and digits), S16, bool and String8.
std::optional<Shape> builtinShape(std::string_view name) {
    if (name == "Qim::bool") return Shape::boolean;
    if (name == "Qim::String8") return Shape::string;
    if (name == "Qim::S16") return Shape::number;
    // "Qim::U" is six characters long, so a size above 6 demands something after it, and the
    // search from index 6 demands that it is digits alone. "Qim::U16" passes; a name with a letter
    // after the U does not.
    if (name.starts_with("Qim::U") && name.size() > 6 &&
        name.find_first_not_of("0123456789", 6) == std::string_view::npos) {
        return Shape::number;
    }
    return std::nullopt;
}

// In apostrophes, as the library writes an enumerator.
std::string inApostrophes(std::string_view name) {
    // The string starts as apostrophes throughout, two longer than the name, and the copy
    // overwrites all but the first and last.
    std::string out(name.size() + 2, '\'');
    name.copy(out.data() + 1, name.size());
    return out;
}

// An enumerator by name (bare or in apostrophes) or number; Refused naming
// the type and every enumerator with its number when none is that.
std::string enumeratorText(const QimType& type, std::string_view text) {
    const enumerators::Given g = enumerators::given(text);
    std::vector<std::pair<std::uint32_t, std::string_view>> all;
    for (const Ptr<QimAttr>& a : type.attributes()) {
        const std::string_view enumerator = a->name().string().view();
        if (g.number ? static_cast<std::uint32_t>(a->id()) == g.value : enumerator == g.name) {
            return inApostrophes(enumerator);
        }
        all.emplace_back(static_cast<std::uint32_t>(a->id()), enumerator);
    }
    enumerators::refuse(acceptedName(&type), g, std::move(all));
}

// Text that is none of these four goes on unchanged, which leaves the verdict on it to the
// library.
std::string_view booleanText(std::string_view text) {
    if (text == "true" || text == "1") return "True";
    if (text == "false" || text == "0") return "False";
    return text;
}

}  // namespace

namespace enumerators {

Given given(std::string_view text) {
    const bool quoted = text.size() >= 2 && text.starts_with('\'') && text.ends_with('\'');
    const std::string_view name = quoted ? text.substr(1, text.size() - 2) : text;
    const bool number = !quoted && looksLikeNumber(text);
    return {name, number, number ? parseWord(text) : 0};
}

void refuse(std::string_view type, const Given& g, std::vector<std::pair<std::uint32_t, std::string_view>> all) {
    std::vector<std::string_view> names;
    for (const auto& [value, name] : all) names.push_back(name);
    std::sort(all.begin(), all.end());
    std::string list;
    for (const auto& [value, name] : all) list.append(list.empty() ? "" : ", ").append(name).append(" ").append(decimal(value));
    throw UnknownName(concat(type, " has no enumerator ", quote(g.name), ": ", list,
                             g.number ? "" : didYouMean(g.name, names)));
}

}  // namespace enumerators

std::vector<QimType*> libraryTypes() { return typesWhere(false); }

std::vector<QimType*> frameworkTypes() { return typesWhere(true); }

// wordOf dereferences valAttr, so a type must pass this test before its values go there.
bool isNumberForm(const QimType& type) noexcept { return type.valAttr() != nullptr; }

Shape shapeOf(const QimType& type) {
    // Filled under the table's lock (Memo.h): decoders on several threads
    // (a binding's, with its interpreter lock released around bus I/O)
    // reach it at once.
    static Memo<const QimType*, Shape> known;
    return known(&type, [&type] {
        Shape shape = type.attributes().empty() ? Shape::opaque : Shape::composite;
        if (type.isEnumType()) shape = Shape::enumeration;
        else if (isNumberForm(type)) shape = Shape::numberForm;
        if (const std::optional<Shape> builtin = builtinShape(type.fullName().string().view())) shape = *builtin;
        return shape;
    });
}

// Numbers in any accepted base reach the library in decimal: 0x1F becomes 31.
std::string libraryText(const QimType& type, std::string_view text) {
    switch (shapeOf(type)) {
    case Shape::enumeration: return enumeratorText(type, text);
    case Shape::boolean: return std::string(booleanText(text));
    default: return looksLikeNumber(text) ? decimal(parseWord(text)) : std::string(text);
    }
}

Ptr<GenericIf> fromText(const QimType& type, std::string_view text) {
    return type.genericIf(Qim::String8(libraryText(type, text)), false);
}

Ptr<GenericIf> fromWord(const QimType& type, std::uint32_t word) {
    // Ten digits hold the largest word, 4294967295, so to_chars can't run out of room. It writes
    // no terminator, hence the explicit length below.
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, word).ptr;
    return type.genericIf(Qim::String8(digits, static_cast<std::size_t>(end - digits)), false);
}

// The order matters: an enumerator is known by its owner and is settled first, and a method with
// parameters is reported as such whatever its flags say.
Kind kindOf(const QimAttr& attr) noexcept {
    if (attr.owner() != nullptr && attr.owner()->isEnumType()) return Kind::enumerator;
    if (!attr.argNames().empty()) return Kind::methodWithParameters;
    if (attr.introspectionFlags() & Qim::IntrospectionFlag::method) return Kind::method;
    return Kind::attribute;
}

// The description is null when the type lists no attribute with that id, so users of the result
// must allow for it.
Named attributeNamed(const Ptr<GenericIf>& value, std::string_view name) {
    const Qim::AttributeId id = value->attributeId(Qim::String8(name));
    return {id, attributeWithId(*value->type(), id)};
}

Named servedAttribute(const Ptr<GenericIf>& value, std::string_view name, std::string_view noun) {
    try {
        return attributeNamed(value, name);
    } catch (const Qim::UnknownAttrException&) {
        const QimType& type = *value->type();
        std::vector<std::string_view> names;
        for (const Ptr<QimAttr>& a : type.attributes()) names.push_back(a->name().string().view());
        if (const auto matches = caselessMatches(name, names); matches.size() == 1) {
            return attributeNamed(value, matches.front());
        }
        std::throw_with_nested(
            UnknownName(concat(acceptedName(&type), " has no ", noun, " ", quote(name), didYouMean(name, names))));
    }
}

Ptr<GenericIf> readAttribute(const Ptr<GenericIf>& value, const Named& attr, bool call) {
    using Op = GenericIf::AttributeOp;
    if (call) return value->attributeOp(Op{attr.id, Op::readOp}, emptyArguments(), nullptr);
    return value->attributeOp(Op{attr.id, Op::readOp}, nullptr, nullptr);
}

Ptr<GenericIf> readAttribute(const Ptr<GenericIf>& value, const Named& attr) {
    // Without a description the kind is unknown and the read is made as that of a plain attribute.
    return readAttribute(value, attr, attr.attr != nullptr && kindOf(*attr.attr) != Kind::attribute);
}

Ptr<GenericIf> readAttribute(const Ptr<GenericIf>& value, const QimAttr& attr) {
    return readAttribute(value, Named{attr.id(), &attr});
}

void writeAttribute(const Ptr<GenericIf>& value, const Named& attr, std::string_view text) {
    using Op = GenericIf::AttributeOp;
    // The text is converted with the attribute's own type before the operation starts, so text
    // that can't be converted leaves the value as it was. attr.attr must not be null here.
    value->attributeOp(Op{attr.id, Op::writeOp}, nullptr, fromText(*attr.attr->type(), text));
}

Ptr<GenericIf> valueFromWord(const QimType& type, std::uint32_t word) { return fromWord(type, word); }

Ptr<GenericIf> valueFromText(const QimType& type, std::string_view text) {
    if (isNumberForm(type) && looksLikeNumber(text)) return valueFromWord(type, parseWord(text));
    return fromText(type, text);
}

std::string tooWide(std::uint32_t word) {
    try {
        ZovIvidov::checkedRegisterWord(word);
    } catch (const Qim::RangeException& e) {
        return std::string(e.message().view());
    }
    return {};
}

// A null result gives nullopt, which callers can tell apart from a result whose text is empty.
std::optional<std::string> textOf(const Ptr<GenericIf>& result) {
    if (!result) return std::nullopt;
    return std::string(result->strRep().view());
}

std::uint32_t wordOf(const Ptr<GenericIf>& value) {
    // Holds for number forms alone: both the value attribute and the text read from it are
    // dereferenced unchecked.
    return parseWord(*textOf(readAttribute(value, *value->type()->valAttr())));
}

}  // namespace phyreg
