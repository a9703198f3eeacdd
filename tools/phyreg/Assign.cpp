/*
 * Turns ATTR=VALUE arguments into writes on a value held by the generic layer. assignments() just
 * splits the arguments; assignAll() then applies them in order through assign(), which looks up
 * the attribute, rejects one that can't be written and passes the text on. A refusal is rethrown
 * with the argument as given in front, and the result gathers the register bits the writes
 * touched.
 */
#include "Assign.h"

#include "Concat.h"
#include "Errors.h"
#include "Map.h"
#include "Number.h"
#include "Quote.h"
#include "View.h"

#include <Qim/Exception.h>

#include <string>

namespace phyreg {

namespace {

[[noreturn]] void readOnly(const Assignment& a) { throw Refused(concat(quote(a.attribute()), " is read-only")); }

// Writes one assignment; returns the attribute written.
Named assign(const QimType& type, const Ptr<GenericIf>& value, const Assignment& a) {
    const Named named = attributeNamed(value, a.attribute());
    if (named.attr == nullptr || named.attr->type() == nullptr) readOnly(a);
    // A number meant for the whole word is checked against the type before it is written; other
    // values go straight to writeAttribute.
    if (named.attr == type.valAttr() && looksLikeNumber(a.value())) checkRegisterWord(type, parseWord(a.value()));
    try {
        writeAttribute(value, named, a.value());
    } catch (const Qim::OpNotSupportedException& e) {
        // Only an unsupported write means read-only; any other unsupported operation is passed on
        // unchanged.
        if (e.op() != GenericIf::AttributeOp::writeOp) throw;
        readOnly(a);
    }
    return named;
}

}  // namespace

std::vector<Assignment> assignments(const Arguments& arguments, std::size_t from) {
    std::vector<Assignment> list;
    for (std::size_t i = from; i < arguments.size(); ++i) {
        // The first '=' splits, so a value may contain more of them: a=b=c assigns b=c to a.
        const std::size_t eq = arguments[i].find('=');
        if (eq == std::string::npos) throw UsageError(concat("expected ATTR=VALUE: ", quote(arguments[i])));
        // The entry views the argument's characters, so the arguments have to outlive the list.
        list.push_back({arguments[i], eq});
    }
    return list;
}

std::uint32_t assignAll(const QimType& type, const Ptr<GenericIf>& value, const std::vector<Assignment>& writes) {
    std::uint32_t bits = 0;
    // Writes take effect one by one: if the third is refused, the first two are already in the
    // value.
    for (const Assignment& a : writes) {
        try {
            const Named named = assign(type, value, a);
            for (const AttributeRow& row : View::of(type).rows) {
                if (row.named.id == named.id) bits |= row.mask;
            }
        } catch (const Refused& e) {
            throw Refused(concat(quote(a.text), ": ", e.what()));
        } catch (const Qim::Exception& e) {
            throw Refused(concat(quote(a.text), ": ", libraryMessage(e.message().view(), {a.text})));
        }
    }
    return bits;
}

}  // namespace phyreg
