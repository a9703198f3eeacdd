// The commands on one value: types, decode, show, get and set.
#include "Commands.h"
#include "Describe.h"
#include "Errors.h"
#include "Generic.h"
#include "Number.h"

namespace phyreg {

namespace {

// Holds copies of both halves, so the list does not depend on the arguments after it is made.
struct Assignment {
    std::string attribute;
    std::string value;
};

std::vector<Assignment> assignments(const Arguments& arguments, std::size_t from) {
    std::vector<Assignment> list;
    for (std::size_t i = from; i < arguments.size(); ++i) {
        // The first '=' splits, so A=b=c gives the attribute A and the value b=c.
        const std::size_t eq = arguments[i].find('=');
        if (eq == std::string::npos) throw UsageError("expected ATTR=VALUE: " + arguments[i]);
        list.push_back({arguments[i].substr(0, eq), arguments[i].substr(eq + 1)});
    }
    return list;
}

}  // namespace

Outcome runTypes(const Arguments&) {
    Table table{"types", {{"name", ""}}, {}};
    // One row a type, in the order libraryTypes gives them.
    for (const QimType* type : libraryTypes()) table.rows.push_back({textCell(type->fullName().charPtr())});
    return {Document().add(std::move(table)), {}};
}

Outcome runDecode(const Arguments& a) { return {describe(fromWord(numberFormType(a[0]), parseWord(a[1]))), {}}; }

Outcome runShow(const Arguments& a) { return {describe(fromText(*findType(a[0]), a[1])), {}}; }

Outcome runGet(const Arguments& a) {
    const Ptr<GenericIf> value = fromText(*findType(a[0]), a[1]);
    // The name is looked up on the value itself, then what was read is turned into text and that
    // into a cell.
    const Cell text = resultCell(textOf(readAttribute(value, attributeNamed(value, a[2]))));
    return {Document().add(Scalar{"text", "", text}), {}};
}

Outcome runSet(const Arguments& a) {
    // All assignments are split before the type is looked up, so a malformed one stops the command
    // before any work on the value.
    const std::vector<Assignment> writes = assignments(a, 2);
    const QimType& type = *findType(a[0]);
    const Ptr<GenericIf> value = fromText(type, a[1]);
    // Taken before the writes, which change value in place; read later, it would equal after and
    // no row would be listed.
    const std::vector<Row> before = attributeRows(value);
    const std::uint32_t oldWord = isNumberForm(type) ? wordOf(value) : 0;
    // In the order given, each on the result of the one before; an exception here ends the command
    // without a document.
    for (const Assignment& w : writes) writeAttribute(value, w.attribute, w.value);

    Document document;
    document.add(typeScalar(type));
    if (isNumberForm(type)) {
        document.add(Scalar{"old", "old", wordCell(oldWord)});
        document.add(Scalar{"new", "new", wordCell(wordOf(value))});
    }
    document.add(Scalar{"text", "text", resultCell(textOf(value))});
    Table changed{"changed", {{"id", "id"}, {"name", "name"}, {"bits", "bits"}, {"old", "old"}, {"new", "new"}}, {}};
    const std::vector<Row> after = attributeRows(value);
    // The rows are built afresh after the writes and paired by index, and the loop stops at the
    // end of the shorter list so that neither is read past its end.
    for (std::size_t i = 0; i < after.size() && i < before.size(); ++i) {
        // The word row would repeat old and new above, and rows whose text is the same did not
        // change.
        if (after[i].kind == "word" || after[i].text.text == before[i].text.text) continue;
        changed.rows.push_back({numberCell(static_cast<std::uint64_t>(after[i].id)), textCell(after[i].name),
                                after[i].bits, before[i].text, after[i].text});
    }
    return {document.add(std::move(changed)), {}};
}

}  // namespace phyreg
