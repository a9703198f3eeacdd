// SPDX-License-Identifier: MIT
#include "Enumerators.h"

#include <phyreg/Assign.h>

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>

#include <Qim/Exception.h>

#include <exception>
#include <string>

namespace phyreg {

namespace {

// Applies textual assignments to a register value and reports which bits they cover. assignToWord
// makes a value from a word, has assignAll write the assignments to it in order, and turns it back
// into a word. Each write finds its attribute by name, and the type's layout then gives that
// attribute's mask. A refusal by this code or by the library leaves as a Refused headed by the
// assignment's text, with the first error nested inside.
[[noreturn]] void readOnly(const Assignment& a) { throw Refused(concat(quote(a.attribute()), " is read-only")); }

// Runs one assignment; a refusal named by it.
template <class F>
auto named(const Assignment& a, F&& assign) {
    try {
        return assign();
    } catch (const Refused& e) {
        std::throw_with_nested(Refused(concat(quote(a.text), ": ", e.what())));
    } catch (const Qim::Exception& e) {
        std::throw_with_nested(Refused(concat(quote(a.text), ": ", libraryMessage(e.message().view(), {a.text}))));
    }
}

// The bounded type of the framework as wide as `bits`: "Qim::U3".
const QimType& boundedType(unsigned bits) {
    return *QimType::typeNode(concat("Qim::U", decimal(bits)));
}

// A number of a word `bits` wide, as the framework's bounded type reads it:
// a WORD, or its text's refusal ("expected an integer at column 0").
std::uint32_t numberOf(std::string_view value, unsigned bits) {
    if (looksLikeNumber(value)) return parseWord(value);
    return parseWord(textOf(fromText(boundedType(bits), value)).value_or(""));
}

}  // namespace

std::uint32_t wordOfText(const Description& d, std::string_view text) {
    const std::uint32_t word =
        looksLikeNumber(text) || d.type == nullptr ? parseWord(text) : wordOf(fromText(*d.type, text));
    d.checkWord(word);
    return word;
}

std::uint32_t fieldNumber(const Field& field, std::string_view value) {
    if (!field.enumerators.empty()) {
        const enumerators::Given g = enumerators::given(value);
        const Enumerator* e = g.number ? field.enumerator(g.value) : field.enumerator(g.name);
        if (e != nullptr) return e->number;
        std::vector<std::pair<std::uint32_t, std::string_view>> all;
        for (const Enumerator& known : field.enumerators) all.emplace_back(known.number, known.name);
        enumerators::refuse(field.type, g, std::move(all));
    }
    const std::uint32_t n = numberOf(value, field.width());
    if (!field.holds(n)) Qim::throwRangeException(field.rangeMessage.c_str());
    return n;
}

std::uint32_t assignToWord(const Description& d, std::uint32_t word, const std::vector<Assignment>& writes,
                           std::uint32_t* bits) {
    if (d.type != nullptr && d.places.empty()) {
        // A word type of the library (Address, PortId), not a register: as
        // the library writes it.
        d.checkWord(word);
        const Ptr<GenericIf> value = fromWord(*d.type, word);
        assignAll(*d.type, value, writes);
        if (bits != nullptr) *bits = 0;
        return wordOf(value);
    }
    std::uint32_t wrote = 0;
    for (const Assignment& a : writes) {
        named(a, [&] {
            const std::string_view attribute = d.attributeNamed(a.attribute());
            if (const Field* f = d.field(attribute)) {
                word = f->set(word, fieldNumber(*f, a.value()));
                wrote |= f->mask;
                return;
            }
            if (attribute == "value") {
                const std::uint32_t whole = numberOf(a.value(), 32);
                d.checkWord(whole);
                word = whole;
                wrote |= d.wordBits != 0 ? d.wordBits : 0xffffffffu;
                return;
            }
            if (d.computedNamed(attribute) != nullptr) readOnly(a);
            throw UnknownName(
                concat(d.shortName, " has no field ", quote(attribute), didYouMean(attribute, d.attributeNames())));
        });
    }
    if (bits != nullptr) *bits = wrote;
    return word;
}

void assignAll(const QimType& type, const Ptr<GenericIf>& value, const std::vector<Assignment>& writes) {
    for (const Assignment& a : writes) {
        named(a, [&] {
            const Named attr = servedAttribute(value, a.attribute(), "field");
            if (attr.attr == nullptr || attr.attr->type() == nullptr) readOnly(a);
            try {
                writeAttribute(value, attr, a.value());
            } catch (const Qim::OpNotSupportedException& e) {
                if (e.op() != GenericIf::AttributeOp::writeOp) throw;
                readOnly(a);
            }
        });
        static_cast<void>(type);
    }
}

}  // namespace phyreg
