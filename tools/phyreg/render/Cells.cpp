// SPDX-License-Identifier: MIT
#include "render/Document.h"

#include <phyreg/Number.h>
#include <phyreg/Quote.h>

#include <bit>

namespace phyreg::cli {

// Walks from bit 31 down and takes each run whole before going on, so runs come out highest first
// and never touch. 0xC800 gives {15, 14} and {11, 11}; an empty mask gives no runs.
std::vector<Run> runsOf(std::uint32_t mask) {
    std::vector<Run> runs;
    // The index is signed so that the loop can end by passing below 0.
    for (int bit = 31; bit >= 0; --bit) {
        if (!(mask >> bit & 1u)) continue;
        // The top of the run is saved before the inner loop moves bit down to its lowest set bit.
        // That loop stops at bit 0, which keeps the shift by bit - 1 from going negative.
        const auto hi = static_cast<unsigned>(bit);
        while (bit > 0 && (mask >> (bit - 1) & 1u)) --bit;
        runs.push_back({hi, static_cast<unsigned>(bit)});
    }
    return runs;
}

Cell textCell(std::string text) { return {std::move(text), AsText{}}; }

Cell outsideCell(const std::string& text) { return {escaped(text), Json(text)}; }

Cell noneCell(std::string shown) { return {std::move(shown), nullptr}; }

Cell resultCell(const std::optional<std::string>& text) { return text ? textCell(*text) : noneCell(); }

Cell numberCell(std::uint64_t n) { return {decimal(n), n}; }

Cell hexCell(std::uint64_t n) { return {hex(n), n}; }

Cell wordCell(std::uint32_t word) {
    // The number is set first and the text filled in after, by appendWord writing straight into
    // the cell.
    Cell cell{{}, std::uint64_t{word}};
    appendWord(cell.text, word);
    return cell;
}

Cell placeCell(std::uint32_t page, std::uint32_t offset) {
    Cell cell{decimal(page), Place{page, offset}};
    cell.text.append(":").append(decimal(offset));
    return cell;
}

Cell placeCell(const Place& place) {
    if (!place.device) return placeCell(place.page, place.offset);
    return {place.text(), Json{{"device", *place.device}, {"register", place.offset}}};
}

// 0xC800 shows as "15..14,11" with hi 15, lo 11 and mask 51200. In JSON hi and lo span the whole
// mask, so a gap such as bits 13 and 12 can be seen only in the mask. Zero has to leave early: it
// has 32 leading zeros, and 31 - 32 would wrap.
Cell bitsCell(std::uint32_t mask) {
    if (mask == 0) return noneCell();
    std::string text;
    for (const Run& r : runsOf(mask)) {
        if (!text.empty()) text.append(",");
        text.append(decimal(r.hi));
        if (r.hi != r.lo) text.append("..").append(decimal(r.lo));
    }
    const unsigned hi = 31u - static_cast<unsigned>(std::countl_zero(mask));
    const unsigned lo = static_cast<unsigned>(std::countr_zero(mask));
    return {std::move(text), Json{{"hi", hi}, {"lo", lo}, {"mask", mask}}};
}

Cell ieeeCell(std::string_view name) { return name.empty() ? noneCell("") : textCell(std::string(name)); }

Json jsonOf(const Cell& cell) {
    // Holds the cell because the AsText case has no data of its own and must fetch the text from
    // it.
    struct Visit {
        const Cell& cell;
        Json operator()(std::nullptr_t) const { return nullptr; }
        Json operator()(AsText) const { return cell.text; }
        Json operator()(std::uint64_t n) const { return n; }
        // Gives page and offset only. A place with a device must already be stored as Json, as
        // placeCell does, or its device would be lost here.
        Json operator()(const Place& p) const { return {{"page", p.page}, {"offset", p.offset}}; }
        Json operator()(const Json& json) const { return json; }
    };
    return std::visit(Visit{cell}, cell.json);
}

}  // namespace phyreg::cli
