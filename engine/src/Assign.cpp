// SPDX-License-Identifier: MIT
#include <phyreg/Assign.h>

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Map.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

#include <ZovIvidov/Layout.h>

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

// Writes one assignment; returns the attribute written.
Named assign(const QimType& type, const Ptr<GenericIf>& value, const Assignment& a) {
    const Named named = servedAttribute(value, a.attribute(), "field");
    if (named.attr == nullptr || named.attr->type() == nullptr) readOnly(a);
    // Number-like text for the whole-word attribute is checked against the register's type before
    // it is written; other text goes straight to the library.
    if (named.attr == type.valAttr() && looksLikeNumber(a.value())) checkRegisterWord(type, parseWord(a.value()));
    try {
        writeAttribute(value, named, a.value());
    } catch (const Qim::OpNotSupportedException& e) {
        // Only an unsupported write means read-only; another unsupported operation passes on
        // unchanged.
        if (e.op() != GenericIf::AttributeOp::writeOp) throw;
        readOnly(a);
    }
    return named;
}

// The bits the attribute `id` views in a word of `layout`.
std::uint32_t bitsOfAttribute(const ZovIvidov::RegisterLayout* layout, Qim::AttributeId id) {
    if (layout == nullptr) return 0;
    if (id == layout->wordId) return layout->wordMask();
    for (const ZovIvidov::FieldLayout& f : layout->fields) {
        if (f.id == id) return f.mask;
    }
    // An id the layout does not list adds no bits.
    return 0;
}

}  // namespace

// Stops at the first refusal, with the earlier writes already made in `value`. The mask tells what
// was assigned, not what changed: fields with masks 0x00f0 and 0x0003 give 0x00f3 even if both
// already held those numbers.
std::uint32_t assignAll(const QimType& type, const Ptr<GenericIf>& value, const std::vector<Assignment>& writes) {
    const ZovIvidov::RegisterLayout* layout = ZovIvidov::registerLayout(type);
    std::uint32_t bits = 0;
    for (const Assignment& a : writes) {
        try {
            bits |= bitsOfAttribute(layout, assign(type, value, a).id);
        } catch (const Refused& e) {
            std::throw_with_nested(Refused(concat(quote(a.text), ": ", e.what())));
        } catch (const Qim::Exception& e) {
            std::throw_with_nested(Refused(concat(quote(a.text), ": ", libraryMessage(e.message().view(), {a.text}))));
        }
    }
    return bits;
}

// The layout's own names are tried first. Another spelling is left to the library to read, and the
// text it gives back is looked up in the layout again.
std::uint32_t enumeratorNumber(const ZovIvidov::FieldLayout& field, std::string_view name) {
    if (const ZovIvidov::EnumeratorLayout* e = field.enumerator(name)) return e->number;
    const QimType* type = QimType::typeNode(field.type);
    if (type == nullptr || !type->isEnumType()) throw Refused(concat(field.name, " is not an enumeration"));
    // The library reads the name (and raises its refusal); its text is the
    // enumerator's, in apostrophes.
    const std::string text = textOf(fromText(*type, name)).value_or("");
    const std::string_view bare = std::string_view(text).substr(1, text.size() >= 2 ? text.size() - 2 : 0);
    if (const ZovIvidov::EnumeratorLayout* e = field.enumerator(bare)) return e->number;
    throw Refused(concat("no enumerator of ", field.name, " is named ", quote(name)));
}

std::uint32_t assignToWord(const QimType& type, std::uint32_t word, const std::vector<Assignment>& writes,
                           std::uint32_t* bits) {
    const Ptr<GenericIf> value = valueFromWord(type, word);
    const std::uint32_t assigned = assignAll(type, value, writes);
    // Reached only when every assignment was written, so a refusal leaves `*bits` untouched.
    if (bits != nullptr) *bits = assigned;
    return wordOf(value);
}

}  // namespace phyreg
