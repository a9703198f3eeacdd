// The commands that list what the library holds: types and map.
#include "Commands.h"
#include "Map.h"
#include "Names.h"

namespace phyreg {

namespace {

// A blank cell stands for a type or entry without an IEEE name.
Cell ieeeCell(std::string_view name) { return name.empty() ? noneCell("") : textCell(std::string(name)); }

// A type without an entry gives an empty view, which ieeeCell then shows as a blank.
std::string_view ieeeNameOf(const QimType& type) {
    const Entry* entry = entryOf(type);
    return entry ? entry->ieee : std::string_view();
}

}  // namespace

// Gives each library type one row, in the order of libraryTypes(), and prints the table once it is
// complete.
int runTypes(Context& context) {
    Table table{"types", {{"name", ""}, {"ieee", ""}}, {}};
    for (const QimType* type : libraryTypes()) {
        table.rows.push_back({textCell(type->fullName().charPtr()), ieeeCell(ieeeNameOf(*type))});
    }
    context.printer.print(Document().add(std::move(table)));
    return 0;
}

// Rows follow the order of defaultMap(), whose entries already carry all that is shown.
int runMap(Context& context) {
    Table table{"entries",
                {{"id", "id"}, {"entry", "entry"}, {"page", "page"}, {"offset", "offset"}, {"cl45", "cl45"},
                 {"type", "type"}, {"ieee", "ieee"}},
                {}};
    for (const Entry& e : defaultMap()) {
        // The cells must keep the order of the columns declared above. An entry without a register
        // type gets a none cell there, as its type pointer is null.
        table.rows.push_back({numberCell(static_cast<std::uint64_t>(e.id)), textCell(e.name), numberCell(e.page),
                              numberCell(e.offset), hexCell(e.cl45),
                              e.type ? textCell(e.type->fullName().charPtr()) : noneCell(), ieeeCell(e.ieee)});
    }
    context.printer.print(Document().add(std::move(table)));
    return 0;
}

}  // namespace phyreg
