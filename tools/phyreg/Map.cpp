// The commands on the default register map: map, and dump, which decodes
// each word as the register the map places at its address.
#include "Commands.h"
#include "Describe.h"
#include "Errors.h"
#include "Generic.h"
#include "Number.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace phyreg {

namespace {

constexpr std::string_view mapTypeName = "ZovIvidov::AlaskaAddresses";

struct Entry {
    Qim::AttributeId id;
    std::string name;
    std::uint32_t page, offset, cl45;
    const QimType* type;  // the register that lives there, or null
};

// The register type an entry names: the entry's name with an upper-case
// initial, in the map's own namespace.
const QimType* registerOf(const QimType& map, std::string name) {
    const std::string_view full = map.fullName().string().view();
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const QimType* type = QimType::typeNode(std::string(full.substr(0, full.rfind("::") + 2)) + name);
    return type != nullptr && isNumberForm(*type) ? type : nullptr;
}

std::uint32_t numberNamed(const Ptr<GenericIf>& value, std::string_view name) {
    return parseWord(textOf(readAttribute(value, attributeNamed(value, name))).value_or(""));
}

// The default map, read once: its type's default value from the text
// factory, each entry a page and offset and its Clause 45 address.
const std::vector<Entry>& defaultMap() {
    static const std::vector<Entry> entries = [] {
        const QimType* map = QimType::typeNode(mapTypeName);
        if (map == nullptr) throw Refused("unknown type: " + std::string(mapTypeName));
        const Ptr<GenericIf> value = fromText(*map, "Value('" + std::string(mapTypeName) + "', ** {})");
        std::vector<Entry> list;
        for (const Ptr<QimAttr>& a : map->attributes()) {
            if (kindOf(*a) != Kind::attribute) continue;
            const Ptr<GenericIf> address = readAttribute(value, *a);
            list.push_back({a->id(), a->name().charPtr(), numberNamed(address, "page"), numberNamed(address, "offset"),
                            numberNamed(address, "toCl45"), registerOf(*map, a->name().charPtr())});
        }
        return list;
    }();
    return entries;
}

Cell typeCell(const QimType* type) { return type ? textCell(type->fullName().charPtr()) : noneCell(); }

Cell addressCell(std::uint32_t page, std::uint32_t offset) {
    return {Json{{"page", page}, {"offset", offset}}, decimal(page) + ":" + decimal(offset)};
}

struct DumpLine {
    std::uint32_t page, offset, word;
};

// `PAGE:OFFSET WORD`, comment already removed; Refused when malformed.
DumpLine parseDumpLine(const std::string& line) {
    std::istringstream in(line);
    std::string address, word, extra;
    in >> address >> word >> extra;
    const std::size_t colon = address.find(':');
    if (word.empty() || !extra.empty() || colon == std::string::npos) {
        throw Refused("expected PAGE:OFFSET WORD: " + line);
    }
    return {parseWord(address.substr(0, colon)), parseWord(address.substr(colon + 1)), parseWord(word)};
}

Document decodeDumpLine(std::size_t number, const DumpLine& line) {
    Document document;
    document.add(Scalar{"line", "line", numberCell(number)});
    document.add(Scalar{"address", "address", addressCell(line.page, line.offset)});
    const Entry* entry = nullptr;
    for (const Entry& e : defaultMap()) {
        if (e.page == line.page && e.offset == line.offset) entry = &e;
    }
    document.add(Scalar{"entry", "entry", entry ? textCell(entry->name) : noneCell()});
    if (entry == nullptr || entry->type == nullptr) {
        document.add(Scalar{"type", "type", noneCell("not modelled")});
        return document.add(Scalar{"word", "word", wordCell(line.word)});
    }
    for (Document::Entry& e : describe(fromWord(*entry->type, line.word)).entries) document.add(std::move(e));
    return document;
}

std::string withoutComment(std::string line) {
    line.erase(std::min(line.find('#'), line.size()));
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
}

}  // namespace

Outcome runMap(const Arguments&) {
    Table table{"entries",
                {{"id", "id"}, {"entry", "entry"}, {"page", "page"}, {"offset", "offset"}, {"cl45", "cl45"},
                 {"type", "type"}},
                {}};
    for (const Entry& e : defaultMap()) {
        table.rows.push_back({numberCell(static_cast<std::uint64_t>(e.id)), textCell(e.name), numberCell(e.page),
                              numberCell(e.offset), hexCell(e.cl45), typeCell(e.type)});
    }
    return {Document().add(std::move(table)), {}};
}

Outcome runDump(const Arguments& a) {
    std::ifstream file;
    const bool fromFile = !a.empty() && a[0] != "-";
    if (fromFile) {
        file.open(a[0]);
        if (!file) throw Refused("cannot open " + a[0] + ": " + std::strerror(errno));
    }
    std::istream& in = fromFile ? static_cast<std::istream&>(file) : std::cin;
    Outcome outcome;
    Group lines{"lines", {}};
    std::string text;
    for (std::size_t number = 1; std::getline(in, text); ++number) {
        const std::string line = withoutComment(text);
        if (line.empty()) continue;
        try {
            lines.documents.push_back(decodeDumpLine(number, parseDumpLine(line)));
        } catch (const std::exception& e) {  // the library's refusal or the tool's
            outcome.refusals.push_back("line " + decimal(number) + ": " + e.what());
        }
    }
    outcome.document.add(std::move(lines));
    return outcome;
}

}  // namespace phyreg
