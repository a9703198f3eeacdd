// SPDX-License-Identifier: MIT
// set: attributes written by name, in order, and what changed.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "render/View.h"

#include <phyreg/Assign.h>
#include <phyreg/Map.h>
#include <phyreg/Names.h>

namespace phyreg::cli {

// Reads each attribute of the value before and after the writes and tables the rows whose shown
// text differs. The assignments change the object behind the pointer, so the old readings and the
// old word must be taken before assignAll runs.
int runSet(Context& c) {
    const std::vector<Assignment> writes = assignmentArguments(c.arguments, 2);
    const QimType& type = findType(c.arguments[0]);
    const Ptr<GenericIf> value = valueFromText(type, c.arguments[1]);
    const View& view = View::of(type);
    const std::vector<Reading> before = readAll(view, value);
    // The 0 for a type without a number form is never printed: the old and new lines below stand
    // under the same test.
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
    // Both readings come from readAll over the same view, so index i means the same attribute in
    // the rows, before and after.
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const AttributeRow& row = view.rows[i];
        // Texts are compared, so writing the value already held adds no row. A row of kind "word"
        // is left out even when it changed.
        if (row.kindName == "word" || after[i].shown() == before[i].shown()) continue;
        changed.rows.push_back({numberCell(static_cast<std::uint64_t>(row.named.id)),
                                textCell(row.named.attr->name().charPtr()), bitsCell(row.mask), readingCell(before[i]),
                                readingCell(after[i])});
    }
    c.printer.print(document.add(std::move(changed)));
    return 0;
}

}  // namespace phyreg::cli
