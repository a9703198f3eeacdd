// set: attributes written by name, in order, and what changed.
#include "Commands.h"
#include "Concat.h"
#include "Errors.h"
#include "Map.h"
#include "Names.h"
#include "Number.h"
#include "Quote.h"
#include "View.h"

#include <Qim/Exception.h>

namespace phyreg {

namespace {

// Views one argument without owning it, so the arguments must outlive the list.
struct Assignment {
    std::string_view text;  // as given: ATTR=VALUE
    std::size_t eq;

    std::string_view attribute() const { return text.substr(0, eq); }
    std::string_view value() const { return text.substr(eq + 1); }
};

std::vector<Assignment> assignments(const Arguments& arguments, std::size_t from) {
    std::vector<Assignment> list;
    for (std::size_t i = from; i < arguments.size(); ++i) {
        // The first '=' splits, so A=b=c assigns b=c to A, and A= assigns an empty text.
        const std::size_t eq = arguments[i].find('=');
        if (eq == std::string::npos) throw UsageError(concat("expected ATTR=VALUE: ", quote(arguments[i])));
        list.push_back({arguments[i], eq});
    }
    return list;
}

[[noreturn]] void readOnly(const Assignment& a) { throw Refused(concat(quote(a.attribute()), " is read-only")); }

void assign(const QimType& type, const Ptr<GenericIf>& value, const Assignment& a) {
    const Named named = attributeNamed(value, a.attribute());
    // A name that leads to no attribute, or to one without a type, has nothing to write to and is
    // reported as read-only.
    if (named.attr == nullptr || named.attr->type() == nullptr) readOnly(a);
    // Only a number given for the type's value attribute is checked as a register word here;
    // fields and other texts go straight to the write.
    if (named.attr == type.valAttr() && looksLikeNumber(a.value())) checkRegisterWord(type, parseWord(a.value()));
    try {
        writeAttribute(value, named, a.value());
    } catch (const Qim::OpNotSupportedException& e) {
        // Only an unsupported write means read-only; another unsupported operation goes on as it
        // was raised.
        if (e.op() != GenericIf::AttributeOp::writeOp) throw;
        readOnly(a);
    }
}

// Each assignment in turn; a refused one is named in front of the reason.
void assignAll(const QimType& type, const Ptr<GenericIf>& value, const std::vector<Assignment>& writes) {
    // Writes go into the one value in place, so a later assignment works on the result of the
    // earlier ones. When one is refused the earlier ones stay made, but the exception leaves
    // runSet before it prints.
    for (const Assignment& a : writes) {
        try {
            assign(type, value, a);
        } catch (const Refused& e) {
            throw Refused(concat(quote(a.text), ": ", e.what()));
        } catch (const Qim::Exception& e) {
            // The library's message may repeat the assignment, so its text is passed along to have
            // a long repeat cut.
            throw Refused(concat(quote(a.text), ": ", libraryMessage(e.message().view(), {a.text})));
        }
    }
}

Cell changeCell(const Reading& r) { return {std::string(r.shown()), valueAndText(r)}; }

}  // namespace

int runSet(Context& c) {
    // Split first, so an argument without '=' is a usage error before the type or the value is
    // looked at.
    const std::vector<Assignment> writes = assignments(c.arguments, 2);
    const QimType& type = findType(c.arguments[0]);
    const Ptr<GenericIf> value = valueFromText(type, c.arguments[1]);
    const View& view = View::of(type);
    // Must be read before assignAll, which changes value itself; the same holds for the old word
    // below.
    const std::vector<Reading> before = readAll(view, value);
    // The 0 is never shown: old and new are added only for number-form types.
    const std::uint32_t oldWord = isNumberForm(type) ? wordOf(value) : 0;
    assignAll(type, value, writes);

    Document document;
    document.add(typeScalar(type));
    if (isNumberForm(type)) {
        document.add(Scalar{"old", "old", wordCell(oldWord)});
        document.add(Scalar{"new", "new", wordCell(wordOf(value))});
    }
    document.add(Scalar{"text", "text", textCell(std::string(value->strRep().view()))});
    Table changed{"changed", {{"id", "id"}, {"name", "name"}, {"bits", "bits"}, {"old", "old"}, {"new", "new"}}, {}};
    const std::vector<Reading> after = readAll(view, value);
    // Both readings come from the same view, so one index means the same row in before, after and
    // view.rows.
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const AttributeRow& row = view.rows[i];
        // The word row is left out because old and new already show it. The rest are compared by
        // shown text, so an attribute set to what it already held is not listed.
        if (row.kindName == "word" || after[i].shown() == before[i].shown()) continue;
        changed.rows.push_back({numberCell(static_cast<std::uint64_t>(row.named.id)),
                                textCell(row.named.attr->name().charPtr()), bitsCell(row.mask), changeCell(before[i]),
                                changeCell(after[i])});
    }
    c.printer.print(document.add(std::move(changed)));
    return 0;
}

}  // namespace phyreg
