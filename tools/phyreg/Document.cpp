/*
 * Renders a document in two forms, aligned text and JSON, from the same entries. Each cell carries
 * both its JSON value and its shown text, so render() and toJson() merely choose one and arrange
 * it. Both walk the entries in order and call themselves for the documents of a group. Bit masks
 * are split into runs by runsOf(), which serves the bits cells and the diagram alike.
 */
#include "Document.h"

#include "Number.h"

#include <algorithm>
#include <bit>

namespace phyreg {

// --- cells ---

Cell textCell(std::string text) { return {Json(text), text}; }

// Null in JSON, whatever text stands in for it on screen.
Cell noneCell(std::string shown) { return {Json(nullptr), std::move(shown)}; }

// A missing text becomes null, while an empty one stays an empty string.
Cell resultCell(const std::optional<std::string>& text) { return text ? textCell(*text) : noneCell(); }

Cell numberCell(std::uint64_t n) { return {Json(n), decimal(n)}; }

Cell hexCell(std::uint64_t n) { return {Json(n), hex(n)}; }

// The text shows the word in hexadecimal and decimal; JSON gets the plain number.
Cell wordCell(std::uint32_t word) { return {Json(word), hex(word, 4) + " " + decimal(word)}; }

namespace {

// Both ends belong to the run, so a single bit has hi equal to lo.
struct Run {
    unsigned hi, lo;
};

// The runs of set bits of a mask, highest first.
std::vector<Run> runsOf(std::uint32_t mask) {
    std::vector<Run> runs;
    // The counter is signed so that it can fall to -1 and end the loop.
    for (int bit = 31; bit >= 0; --bit) {
        if (!(mask >> bit & 1u)) continue;
        // The inner loop moves bit down to the run's lowest bit, and the outer step then goes on
        // below it. 0x8c00 gives 15 to 15 and 11 to 10.
        const unsigned hi = static_cast<unsigned>(bit);
        while (bit > 0 && (mask >> (bit - 1) & 1u)) --bit;
        runs.push_back({hi, static_cast<unsigned>(bit)});
    }
    return runs;
}

}  // namespace

Cell bitsCell(std::uint32_t mask) {
    // Has to come first: a zero mask has no highest bit, and 31 - 32 would wrap.
    if (mask == 0) return noneCell();
    std::string text;
    for (const Run& r : runsOf(mask)) {
        if (!text.empty()) text += ",";
        text += r.hi == r.lo ? decimal(r.hi) : decimal(r.hi) + ".." + decimal(r.lo);
    }
    const unsigned hi = 31u - static_cast<unsigned>(std::countl_zero(mask));
    const unsigned lo = static_cast<unsigned>(std::countr_zero(mask));
    // hi and lo are the outermost bits, gaps or not; the mask holds the exact set. 0x8c00 shows
    // 15,11..10 and gives hi 15, lo 10, mask 35840.
    return {Json{{"hi", hi}, {"lo", lo}, {"mask", mask}}, text};
}

// --- table printer ---

namespace {

void trimRight(std::string& line) {
    // For a line of blanks the search gives npos, and npos + 1 is 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
}

std::string padded(const std::string& text, std::size_t width) {
    // Text longer than the width is returned uncut; the test keeps the unsigned subtraction from
    // wrapping.
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

void renderScalars(const std::vector<const Scalar*>& scalars, std::string& out) {
    std::size_t width = 0;
    for (const Scalar* s : scalars) width = std::max(width, s->label.size());
    for (const Scalar* s : scalars) {
        // A scalar without a label starts at the left edge instead of in the value column.
        std::string line = s->label.empty() ? s->cell.text : padded(s->label, width + 2) + s->cell.text;
        trimRight(line);
        out += line + "\n";
    }
}

void renderRows(const Table& table, std::string& out) {
    std::vector<std::vector<std::string>> lines;
    // The heading line is left out when no column has a heading.
    const bool headings = std::any_of(table.columns.begin(), table.columns.end(),
                                      [](const Column& c) { return !c.heading.empty(); });
    if (headings) {
        std::vector<std::string> line;
        for (const Column& c : table.columns) line.push_back(c.heading);
        lines.push_back(line);
    }
    for (const auto& row : table.rows) {
        std::vector<std::string> line;
        for (const Cell& c : row) line.push_back(c.text);
        lines.push_back(line);
    }
    // One width per column: a row may have fewer cells than there are columns but not more.
    std::vector<std::size_t> widths(table.columns.size(), 0);
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
    }
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) text += padded(line[i], widths[i] + 2);
        trimRight(text);
        out += text + "\n";
    }
}

// Bits from the highest down, three columns each, nibbles apart; one row
// per field with its span drawn under its bits, and a row of dots under
// the bits no field names.
void renderDiagram(const Diagram& diagram, std::string& out) {
    const std::string unnamed = "(unnamed)";
    std::size_t nameWidth = unnamed.size();
    for (const Diagram::Field& f : diagram.fields) nameWidth = std::max(nameWidth, f.name.size());
    const std::size_t left = nameWidth + 2;
    const std::size_t columns = left + diagram.width * 3 + diagram.width / 4;
    // Column where a bit's three characters begin, with one more blank after each four bits. At
    // width 16, bit 15 is at left, bit 11 at left + 13 and bit 0 at left + 48. A bit at or above
    // the width has no column, so field masks have to stay below it.
    auto column = [&](unsigned bit) {
        const std::size_t k = diagram.width - 1 - bit;
        return left + k * 3 + k / 4;
    };
    // Pads to the full width at once, so that later steps can overwrite characters in place.
    auto line = [&](const std::string& name) { return padded(name, columns); };

    std::string header = line("bit");
    for (unsigned bit = 0; bit < diagram.width; ++bit) {
        const std::string digits = decimal(bit);
        // Right-aligns the number within the bit's three columns.
        header.replace(column(bit) + 3 - digits.size(), digits.size(), digits);
    }
    std::vector<std::string> lines{header};
    std::uint32_t named = 0;
    for (const Diagram::Field& f : diagram.fields) {
        std::string row = line(f.name);
        for (const Run& r : runsOf(f.mask)) {
            // end is one past the lowest bit's last column. Bits 11 to 10 take six characters,
            // [====], and a single bit gives [=]; a run that crosses a nibble boundary also covers
            // the gap.
            const std::size_t start = column(r.hi), end = column(r.lo) + 3;
            std::string span(end - start, '=');
            span.front() = '[';
            span.back() = ']';
            row.replace(start, span.size(), span);
        }
        named |= f.mask;
        lines.push_back(row);
    }
    // The bits the diagram shows, such as 0xffff for width 16; from 32 up it stays at 32 bits, the
    // size of a mask.
    const std::uint64_t all = diagram.width >= 32 ? 0xffffffffu : (std::uint64_t{1} << diagram.width) - 1;
    if ((named & all) != all) {
        std::string row = line(unnamed);
        for (unsigned bit = 0; bit < diagram.width; ++bit) {
            // Offset 2 puts the dot under the last digit of the bit's number.
            if (!(named >> bit & 1u)) row[column(bit) + 2] = '.';
        }
        lines.push_back(row);
    }
    for (std::string& l : lines) {
        trimRight(l);
        out += l + "\n";
    }
}

void render(const Document& document, std::string& out) {
    std::vector<const Scalar*> scalars;
    bool first = true;
    // Scalars that follow one another are held back and printed together, so that their values
    // line up; any other entry ends the block.
    auto flush = [&] {
        if (scalars.empty()) return;
        renderScalars(scalars, out);
        scalars.clear();
    };
    // Puts a blank line between blocks but none before the first.
    auto separate = [&] {
        if (!first) out += "\n";
        first = false;
    };
    for (const Document::Entry& entry : document.entries) {
        if (const auto* s = std::get_if<Scalar>(&entry)) {
            // Only the first scalar of a block asks for the blank line.
            if (scalars.empty()) separate();
            scalars.push_back(s);
            continue;
        }
        flush();
        if (const auto* t = std::get_if<Table>(&entry)) {
            // An empty table leaves nothing in the text, not even its headings; in JSON it remains
            // as an empty array.
            if (t->rows.empty()) continue;
            separate();
            renderRows(*t, out);
        } else if (const auto* g = std::get_if<Group>(&entry)) {
            for (const Document& d : g->documents) {
                separate();
                // The inner call starts with its own first set, so the blank line added here is
                // not doubled.
                render(d, out);
            }
        } else if (const auto* d = std::get_if<Diagram>(&entry)) {
            separate();
            renderDiagram(*d, out);
        }
    }
    // Prints the scalars that end the document, which no later entry has flushed.
    flush();
}

Json toJson(const Document& document) {
    Json json = Json::object();
    for (const Document::Entry& entry : document.entries) {
        if (const auto* s = std::get_if<Scalar>(&entry)) {
            // Keys share one object, so a later entry with the same key replaces the earlier one.
            json[s->key] = s->cell.json;
        } else if (const auto* t = std::get_if<Table>(&entry)) {
            Json rows = Json::array();
            for (const auto& row : t->rows) {
                Json object = Json::object();
                // Cells get their keys by position, so a row can't hold more cells than the table
                // has columns.
                for (std::size_t i = 0; i < row.size(); ++i) object[t->columns[i].key] = row[i].json;
                rows.push_back(object);
            }
            json[t->key] = rows;
        } else if (const auto* g = std::get_if<Group>(&entry)) {
            Json documents = Json::array();
            for (const Document& d : g->documents) documents.push_back(toJson(d));
            json[g->key] = documents;
        } else if (const auto* d = std::get_if<Diagram>(&entry)) {
            Json fields = Json::array();
            for (const Diagram::Field& f : d->fields) fields.push_back({{"name", f.name}, {"bits", bitsCell(f.mask).json}});
            json[d->key] = {{"width", d->width}, {"fields", fields}};
        }
    }
    return json;
}

}  // namespace

std::string renderTable(const Document& document) {
    std::string out;
    render(document, out);
    return out;
}

std::string renderJson(const Document& document) { return toJson(document).dump(2) + "\n"; }

}  // namespace phyreg
