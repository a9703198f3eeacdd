// SPDX-License-Identifier: MIT
// Documents as tables for a person: scalars as aligned labels, tables as
// aligned columns, diagrams as bit rows; a blank line between blocks.
#include "render/Document.h"

#include <phyreg/Number.h>

#include <algorithm>

namespace phyreg::cli {

namespace {

// Lays out a document as text in columns padded with spaces. renderText walks the entries, gathers
// runs of scalars so that their labels align, and hands tables, diagrams and parts to their own
// writers. Each writer appends to the same string, which lets renderText see whether an entry
// wrote anything and take back its blank line if not.
void pad(std::string& out, std::string_view text, std::size_t width) {
    out.append(text);
    out.append(width > text.size() ? width - text.size() : 0, ' ');
}

void renderScalars(const std::vector<const Scalar*>& scalars, std::string& out) {
    std::size_t width = 0;
    for (const Scalar* s : scalars) width = std::max(width, s->label.size());
    for (const Scalar* s : scalars) {
        if (!s->label.empty()) pad(out, s->label, width + 2);
        out.append(s->cell.text);
        // Trims the spaces left by a label with an empty value; the search stops at the newline of
        // the line before, so earlier lines stay as they are.
        out.erase(out.find_last_not_of(' ') + 1).push_back('\n');
    }
}

// The last column is kept apart and never padded, so one long text does not widen the other lines.
// A row needs at least one cell, since back() is taken from it.
void renderRows(const Table& table, std::string& out) {
    std::vector<std::vector<std::string_view>> leading;
    std::vector<std::string_view> last;
    const bool headings = std::any_of(table.columns.begin(), table.columns.end(),
                                      [](const Column& c) { return !c.heading.empty(); });
    auto add = [&](const auto& cells, auto textOf) {
        leading.emplace_back();
        for (std::size_t i = 0; i + 1 < cells.size(); ++i) leading.back().push_back(textOf(cells[i]));
        last.push_back(textOf(cells.back()));
    };
    if (headings) add(table.columns, [](const Column& c) { return c.heading; });
    for (const auto& row : table.rows) add(row, [](const Cell& c) { return std::string_view(c.text); });
    const std::vector<std::string> prefixes = alignedPrefixes(leading);
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        std::string line = prefixes[i];
        line.append(last[i]);
        trimRight(line);
        out.append(line).push_back('\n');
    }
}

// Bits from the highest down, three columns each, nibbles apart; one row
// per field with its span drawn under its bits and its access kind after
// them, and a row of dots under the bits no field names.
void renderDiagram(const Diagram& diagram, std::string& out) {
    const std::string_view unnamed = "(unnamed)";
    std::size_t nameWidth = unnamed.size();
    for (const Diagram::Field& f : diagram.fields) nameWidth = std::max(nameWidth, f.name.size());
    const std::size_t left = nameWidth + 2;
    const std::size_t columns = left + diagram.width * 3 + diagram.width / 4;
    auto column = [&](unsigned bit) {
        const std::size_t k = diagram.width - 1 - bit;
        return left + k * 3 + k / 4;
    };
    auto line = [&](std::string_view name) {
        std::string l;
        pad(l, name, columns);
        return l;
    };

    std::string header = line("bit");
    for (unsigned bit = 0; bit < diagram.width; ++bit) {
        const std::string digits = decimal(bit);
        header.replace(column(bit) + 3 - digits.size(), digits.size(), digits);
    }
    const bool described = std::any_of(diagram.fields.begin(), diagram.fields.end(),
                                       [](const Diagram::Field& f) { return !f.description.empty(); });
    header.append("  access");
    if (described) header.append("  description");
    std::vector<std::string> lines{header};
    std::uint32_t named = 0;
    for (const Diagram::Field& f : diagram.fields) {
        std::string row = line(f.name);
        for (const Run& r : runsOf(f.mask)) {
            const std::size_t start = column(r.hi), end = column(r.lo) + 3;
            std::string span(end - start, '=');
            span.front() = '[';
            span.back() = ']';
            row.replace(start, span.size(), span);
        }
        row.append("  ");
        if (described) pad(row, f.access, std::string_view("access").size() + 2);
        row.append(described ? f.description : f.access);
        named |= f.mask;
        lines.push_back(row);
    }
    const std::uint64_t all = diagram.width >= 32 ? 0xffffffffu : (std::uint64_t{1} << diagram.width) - 1;
    if ((named & all) != all) {
        std::string row = line(unnamed);
        for (unsigned bit = 0; bit < diagram.width; ++bit) {
            if (!(named >> bit & 1u)) row[column(bit) + 2] = '.';
        }
        lines.push_back(row);
    }
    for (std::string& l : lines) {
        trimRight(l);
        out.append(l).push_back('\n');
    }
}

}  // namespace

void trimRight(std::string& line) { line.erase(line.find_last_not_of(' ') + 1); }

// Rows may differ in length: a column is as wide as its widest cell among the rows that reach it,
// plus two spaces. Cells of 2 and 5 characters in one column are both padded to 7.
std::vector<std::string> alignedPrefixes(const std::vector<std::vector<std::string_view>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    std::vector<std::string> prefixes;
    for (const auto& row : rows) {
        std::string& prefix = prefixes.emplace_back();
        for (std::size_t i = 0; i < row.size(); ++i) pad(prefix, row[i], widths[i] + 2);
    }
    return prefixes;
}

void renderText(const Document& document, std::string& out) {
    std::vector<const Scalar*> scalars;
    bool first = true;
    auto flush = [&] {
        if (scalars.empty()) return;
        renderScalars(scalars, out);
        scalars.clear();
    };
    auto separate = [&] {
        if (!first) out.push_back('\n');
        first = false;
    };
    for (const Document::Entry& entry : document.entries) {
        if (const auto* s = std::get_if<Scalar>(&entry)) {
            // Just the first scalar of a run asks for a blank line; the run itself is written
            // later, by flush.
            if (scalars.empty()) separate();
            scalars.push_back(s);
            continue;
        }
        // Waiting scalars go out before the size is noted, or they would count as this entry's
        // text and land after its blank line.
        flush();
        const std::size_t before = out.size();
        if (!first) out.push_back('\n');
        // A table without rows matches none of these branches, so its headings are not printed
        // alone.
        if (const auto* t = std::get_if<Table>(&entry); t && !t->rows.empty()) renderRows(*t, out);
        else if (const auto* d = std::get_if<Diagram>(&entry)) renderDiagram(*d, out);
        else if (const auto* p = std::get_if<std::unique_ptr<const Part>>(&entry)) (*p)->text(out);
        // The blank line itself is one character, so an entry that is not the first must add more
        // than that to count as written.
        if (out.size() > before + (first ? 0 : 1)) first = false;
        else out.resize(before);  // an entry without lines takes no blank line
    }
    flush();
}

}  // namespace phyreg::cli
