/*
 * Lets the tool work with the library's types by name and text, through the library's
 * introspection. A name is looked up among the registered types, text or a word is turned into a
 * generic value of that type, and attributes are then read or written on that value by id, with
 * results coming back as text. The same steps, applied to words with a single bit set, show which
 * bits each attribute depends on.
 */
#include "Generic.h"

#include "Errors.h"
#include "Number.h"

#include <Qim/Exception.h>

#include <utility>

namespace phyreg {

namespace {

constexpr unsigned methodFlag = 8;  // introspection flag of a method without parameters

bool endsWithName(std::string_view full, std::string_view tail) {
    // The size test ensures two characters before the tail for the "::" check. In "Lib::Reg" the
    // tail "Reg" has "::" before it at 3, but "eg" has ":R" at 4 and does not match.
    return full.size() > tail.size() + 1 && full.substr(full.size() - tail.size()) == tail &&
           full.substr(full.size() - tail.size() - 2, 2) == "::";
}

const QimAttr* attributeWithId(const QimType& type, Qim::AttributeId id) {
    for (const Ptr<QimAttr>& a : type.attributes()) {
        if (a->id() == id) return a.ptr();
    }
    return nullptr;
}

Ptr<GenericIf> emptyArguments() { return Qim::GenericIf::List_::List_Is(Qim::GenericIf::List{}); }

}  // namespace

std::vector<QimType*> libraryTypes() {
    std::vector<QimType*> types;
    for (const Qim::Name& name : QimType::typeNodeNames()) {
        if (name.string().view().starts_with("Qim::")) continue;  // the framework's builtins
        types.push_back(QimType::typeNode(name));
    }
    return types;
}

QimType* findType(std::string_view name) {
    std::vector<QimType*> matches;
    for (QimType* type : libraryTypes()) {
        const std::string_view full = type->fullName().string().view();
        // A full name wins at once, even when shorter matches were already collected; those count
        // only if no type has exactly this name.
        if (full == name) return type;
        if (endsWithName(full, name)) matches.push_back(type);
    }
    if (matches.size() == 1) return matches.front();
    if (matches.empty()) throw Refused("unknown type: " + std::string(name));
    std::string message = "ambiguous type: " + std::string(name) + " (";
    for (std::size_t i = 0; i < matches.size(); ++i) {
        message += (i ? ", " : "") + std::string(matches[i]->fullName().charPtr());
    }
    throw Refused(message + ")");
}

bool isNumberForm(const QimType& type) noexcept { return type.valAttr() != nullptr; }

const QimType& numberFormType(std::string_view name) {
    // The result can be dereferenced because findType throws when it has no single match and does
    // not return null.
    const QimType& type = *findType(name);
    if (!isNumberForm(type)) throw Refused(std::string(type.fullName().charPtr()) + " has no value word");
    return type;
}

std::string libraryText(const QimType& type, std::string_view text) {
    // An enumerator is passed in single quotes: for "up" the string starts as four quotes and the
    // two letters overwrite the middle. Text that already starts with a quote is not quoted again.
    if (type.isEnumType() && !text.starts_with('\'')) {
        std::string quoted(text.size() + 2, '\'');
        text.copy(quoted.data() + 1, text.size());
        return quoted;
    }
    // Numbers are rewritten in decimal, so 0x10 is passed on as 16.
    if (looksLikeNumber(text)) return decimal(parseWord(text));
    return std::string(text);
}

Ptr<GenericIf> fromText(const QimType& type, std::string_view text) {
    return type.genericIf(Qim::String8(libraryText(type, text)), false);
}

Ptr<GenericIf> fromWord(const QimType& type, std::uint32_t word) {
    return type.genericIf(Qim::String8(decimal(word)), false);
}

Kind kindOf(const QimAttr& attr) noexcept {
    // The order matters: an enumerator is recognised by its owner before anything else, and
    // parameters are checked before the flag, which tells only methods without them from
    // attributes.
    if (attr.owner() != nullptr && attr.owner()->isEnumType()) return Kind::enumerator;
    if (!attr.argNames().empty()) return Kind::methodWithParameters;
    if (attr.introspectionFlags() & methodFlag) return Kind::method;
    return Kind::attribute;
}

Named attributeNamed(const Ptr<GenericIf>& value, std::string_view name) {
    const Qim::AttributeId id = value->attributeId(Qim::String8(name));
    return {id, attributeWithId(*value->type(), id)};
}

Ptr<GenericIf> readAttribute(const Ptr<GenericIf>& value, const Named& attr) {
    using Op = GenericIf::AttributeOp;
    // Anything but a plain attribute is read as a call and needs an argument list, even an empty
    // one. Without a descriptor the read is done as for a plain attribute.
    const bool call = attr.attr != nullptr && kindOf(*attr.attr) != Kind::attribute;
    return value->attributeOp(Op{attr.id, Op::readOp}, call ? emptyArguments() : nullptr, nullptr);
}

Ptr<GenericIf> readAttribute(const Ptr<GenericIf>& value, const QimAttr& attr) {
    return readAttribute(value, Named{attr.id(), &attr});
}

void writeAttribute(const Ptr<GenericIf>& value, std::string_view name, std::string_view text) {
    const Named attr = attributeNamed(value, name);
    // An attribute without a type is refused as unknown too, since the text below is converted by
    // that type.
    if (attr.attr == nullptr || attr.attr->type() == nullptr) GenericIf::throwUnknownAttrException(Qim::String8(name));
    using Op = GenericIf::AttributeOp;
    value->attributeOp(Op{attr.id, Op::writeOp}, nullptr, fromText(*attr.attr->type(), text));
}

std::optional<std::string> textOf(const Ptr<GenericIf>& result) {
    if (!result) return std::nullopt;
    return std::string(result->strRep().view());
}

std::uint32_t wordOf(const Ptr<GenericIf>& value) {
    // Needs a type that isNumberForm accepts, because valAttr() is dereferenced here.
    return parseWord(*textOf(readAttribute(value, *value->type()->valAttr())));
}

// Finds the bits by trial: each attribute's text for word 0 is compared with its text for each
// single-bit word. One whose text changes for 0x4000 and 0x8000 gets the mask 0xC000; one that no
// single bit changes has no entry. Results are kept per type, and the returned reference stays
// valid because later insertions into a std::map do not move its elements.
const std::map<Qim::AttributeId, std::uint32_t>& bitsOf(const QimType& type) {
    static std::map<const QimType*, std::map<Qim::AttributeId, std::uint32_t>> known;
    if (auto at = known.find(&type); at != known.end()) return at->second;
    std::map<Qim::AttributeId, std::uint32_t> bits;
    std::vector<const QimAttr*> readable;
    for (const Ptr<QimAttr>& a : type.attributes()) {
        if (kindOf(*a) == Kind::attribute) readable.push_back(a.ptr());
    }
    const Ptr<GenericIf> zero = fromWord(type, 0);
    // Runs parallel to readable: the same index stands for the same attribute in both.
    std::vector<std::optional<std::string>> zeroTexts;
    for (const QimAttr* a : readable) zeroTexts.push_back(textOf(readAttribute(zero, *a)));
    for (unsigned bit = 0; bit < 32; ++bit) {
        Ptr<GenericIf> one;
        try {
            one = fromWord(type, std::uint32_t{1} << bit);
        } catch (const Qim::Exception&) {
            continue;  // a bit the type cannot hold
        }
        for (std::size_t i = 0; i < readable.size(); ++i) {
            if (textOf(readAttribute(one, *readable[i])) != zeroTexts[i]) bits[readable[i]->id()] |= 1u << bit;
        }
    }
    return known.emplace(&type, std::move(bits)).first->second;
}

std::string shortNameOf(const QimType* type) { return type != nullptr ? type->shortName().charPtr() : "-"; }

}  // namespace phyreg
