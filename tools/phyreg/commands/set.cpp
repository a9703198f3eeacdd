// SPDX-License-Identifier: MIT
// set: attributes written by name, in order, and what changed; a
// register's by its description.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Models.h"
#include "render/RecordView.h"
#include "render/View.h"

#include <phyreg/Assign.h>

namespace phyreg::cli {

namespace {

Table changedTable() {
    return {"changed", {{"id", "id"}, {"name", "name"}, {"bits", "bits"}, {"old", "old"}, {"new", "new"}}, {}};
}

std::vector<Cell> changedRow(const AttributeRow& row, Cell old, Cell now) {
    return {numberCell(static_cast<std::uint64_t>(row.id)), textCell(row.name), bitsCell(row.mask), std::move(old),
            std::move(now)};
}

Document setRegister(const Model& model, const Description& d, std::string_view text,
                     const std::vector<Assignment>& writes) {
    const std::uint32_t old = wordOfText(d, text);
    const std::uint32_t now = assignToWord(d, old, writes);
    Decoder decoder(model);
    const Record before = decoder.decode(d, old), after = decoder.decode(d, now);
    Document document;
    document.add(typeScalar(d.typeName));
    document.add(Scalar{"old", "old", wordCell(old)});
    document.add(Scalar{"new", "new", wordCell(now)});
    document.add(Scalar{"text", "text", textCell(decimal(now))});
    Table changed = changedTable();
    auto cell = [](const AttributeRow& row, const Record& r) {
        std::string text = rowText(row, r);
        return Cell{text, Json{{"value", rowValue(row, r)}, {"text", text}}};
    };
    for (const AttributeRow& row : View::of(d).rows) {
        if (row.source == AttributeRow::Source::word || rowText(row, before) == rowText(row, after)) continue;
        changed.rows.push_back(changedRow(row, cell(row, before), cell(row, after)));
    }
    return std::move(document.add(std::move(changed)));
}

Document setValue(const QimType& type, std::string_view text, const std::vector<Assignment>& writes) {
    const Ptr<GenericIf> value = valueFromText(type, text);
    const View& view = View::of(type);
    const std::vector<Reading> before = readAll(view, value);
    assignAll(type, value, writes);
    Document document;
    document.add(typeScalar(type.fullName().string().view()));
    document.add(Scalar{"text", "text", textCell(std::string(value->strRep().view()))});
    Table changed = changedTable();
    const std::vector<Reading> after = readAll(view, value);
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        if (view.rows[i].kindName == "word" || after[i].shown() == before[i].shown()) continue;
        changed.rows.push_back(changedRow(view.rows[i], readingCell(before[i]), readingCell(after[i])));
    }
    return std::move(document.add(std::move(changed)));
}

}  // namespace

int runSet(Context& c) {
    const std::vector<Assignment> writes = assignmentArguments(c.arguments, 2);
    const Model& model = chosenModel(c);
    const TypeNamed named = typeNamed(model, c.arguments[0]);
    c.printer.print(named.description ? setRegister(model, *named.description, c.arguments[1], writes)
                                      : setValue(*named.type, c.arguments[1], writes));
    return 0;
}

}  // namespace phyreg::cli
