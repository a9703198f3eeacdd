// SPDX-License-Identifier: MIT
#include "Lines.h"

#include <phyreg/Concat.h>
#include <phyreg/Dump.h>
#include <phyreg/Error.h>
#include <phyreg/Model.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

#include <Qim/Exception.h>
#include <ZovIvidov/Layout.h>

#include <exception>

namespace phyreg {

namespace {

// Reads register dumps a line at a time and formats such lines again. DumpReader strips each line
// with lineContent, settles the format on the first line it does not skip, and hands the content
// to parseDumpLine; a bad line comes back with its refusal set, so that reading goes on.
// LoadedDump::read gathers the lines in a map by place, and marks a line refused too when the
// caller's check rejects it or its place was already given.
bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r'; }

// The position of the first blank (or not blank) at or after `from`.
std::size_t findBlank(std::string_view s, std::size_t from, bool blank) noexcept {
    while (from < s.size() && isBlank(s[from]) != blank) ++from;
    return from;
}

// The two words of `content`, which has no blank at either end; false
// unless there are exactly two.
bool twoWords(std::string_view content, std::string_view& first, std::string_view& second) noexcept {
    const std::size_t gap = findBlank(content, 0, true);
    if (gap == content.size()) return false;
    first = content.substr(0, gap);
    second = content.substr(findBlank(content, gap, false));
    // `second` runs to the end of the content, so a blank inside it means a third word: "0:4 0x1
    // 0x2" is refused here.
    return findBlank(second, 0, true) == second.size();
}

}  // namespace

std::string formatName(Format format, const DumpOptions& options) {
    // A native line names its own page, so only the mdio name shows one, 0 when none was given.
    if (format == Format::native) return "native format";
    return concat("mdio format (page ", decimal(options.page.value_or(0)), ")");
}

std::string_view formatKeyword(Format format) noexcept { return format == Format::native ? "native" : "mdio"; }

Format formatNamed(std::string_view name) {
    for (const Format format : {Format::native, Format::mdio}) {
        if (name == formatKeyword(format)) return format;
    }
    throw Refused(concat("unknown format: ", quote(name), " (", formatKeyword(Format::native), " or ",
                         formatKeyword(Format::mdio), ")"));
}

std::string_view lineContent(std::string_view line) noexcept {
    // Cuts the comment first, so that the blanks before it become trailing ones: "  0:2 0x0141  #
    // id" ends as "0:2 0x0141". Without a '#', find gives npos and the whole line stays.
    line = line.substr(0, line.find('#'));
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) --end;
    // For a line of blanks alone `end` is 0 by now, which gives an empty view.
    const std::size_t first = findBlank(line.substr(0, end), 0, false);
    return line.substr(first, end - first);
}

Format recognise(std::string_view content) noexcept {
    // The colon must end the first word: "0x02: 0x0141" is mdio, while "0:2 0x0141" has its colon
    // inside and is native.
    const std::string_view first = content.substr(0, findBlank(content, 0, true));
    return first.ends_with(':') ? Format::mdio : Format::native;
}

DumpLine parseDumpLine(Format format, std::string_view content, std::uint32_t page) {
    std::string_view place, word;
    const bool two = twoWords(content, place, word);
    DumpLine line;
    line.format = format;
    line.text = content;
    if (format == Format::mdio) {
        if (!two || !place.ends_with(':')) throw Refused(concat("expected REGISTER: WORD: ", quote(content)));
        line.page = page;
        line.offset = parseWord(place.substr(0, place.size() - 1));
    } else if (const std::size_t dot = place.find('.'); two && dot != std::string_view::npos &&
                                                        place.find(':') == std::string_view::npos) {
        line.device = parseWord(place.substr(0, dot));
        line.offset = parseWord(place.substr(dot + 1));
    } else {
        const std::size_t colon = place.find(':');
        if (!two || colon == std::string_view::npos) {
            throw Refused(concat("expected PAGE:OFFSET WORD or DEV.REG WORD: ", quote(content)));
        }
        line.page = parseWord(place.substr(0, colon));
        line.offset = parseWord(place.substr(colon + 1));
    }
    try {
        checkPlace(line.place());
    } catch (const Refused& e) {
        throw Refused(concat(e.what(), ": ", quote(content)));
    }
    line.word = parseWord(word);
    // Refused at every place, on the map or off it, as a dump written
    // refuses it: what is read can be written back.
    try {
        ZovIvidov::checkedRegisterWord(line.word);
    } catch (const Qim::Exception& e) {
        std::throw_with_nested(Refused(libraryMessage(e.message().view(), {content})));
    }
    return line;
}

void checkPage(Format format, const DumpOptions& options) {
    // Native lines carry their own pages, which a page option would contradict.
    if (format == Format::native && options.page) throw PageNotApplicable();
}

DumpReader::DumpReader(Source& source, DumpOptions options)
    : source_(source), options_(options), lines_(std::make_unique<Lines>(source)) {
    // A format given by the caller is checked at once; one still to be recognised is checked in
    // `next`.
    if (options_.format) checkPage(*options_.format, options_);
}

DumpReader::~DumpReader() = default;

void DumpReader::onWaiting(std::function<void()> waiting) { lines_->waiting = std::move(waiting); }

bool DumpReader::next(DumpLine& out) {
    for (std::string_view line; lines_->next(line);) {
        const std::string_view content = lineContent(line);
        // An overlong line is kept even when nothing but a comment is left of it, so that it is
        // reported and not skipped.
        if (content.empty() && !lines_->tooLong()) continue;
        if (!options_.format) {
            options_.format = recognise(content);
            recognisedAt_ = lines_->number();
            // Stands outside the try below on purpose of effect: a page option that does not fit
            // the format ends the whole read, not just this line.
            checkPage(*options_.format, options_);
        }
        out.refusal.clear();
        try {
            if (lines_->tooLong()) {
                throw Refused(concat("longer than ", decimal(Lines::maxLine), " bytes: ", quote(line)));
            }
            const DumpLine parsed = parseDumpLine(*options_.format, content, options_.page.value_or(0));
            // Copied one by one so that `out.text` can be the line as read, not the stripped
            // content. After a refusal these fields still hold what `out` had before, so refused()
            // has to be asked first.
            out.page = parsed.page;
            out.offset = parsed.offset;
            out.device = parsed.device;
            out.word = parsed.word;
            out.format = parsed.format;
        } catch (const Refused& e) {
            out.refusal = e.what();
        }
        out.number = lines_->number();
        out.text = line;
        return true;
    }
    return false;
}

namespace {

LoadedDump load(Source& source, const DumpOptions& options, const std::function<void(const DumpLine&)>& accept,
                bool untilRefused) {
    LoadedDump dump;
    dump.name = source.name();
    DumpReader reader(source, options);
    for (DumpLine line; reader.next(line);) {
        if (!line.refused()) {
            try {
                if (accept) accept(line);
                const auto [at, added] =
                    dump.words.emplace(line.place(), LoadedDump::Word{static_cast<std::uint16_t>(line.word), line.number});
                if (!added) {
                    throw Refused(concat(line.place().text(), " is given again (line ", decimal(at->second.line), ")"));
                }
            } catch (const Refused& e) {
                line.refusal = e.what();
            } catch (const Qim::Exception& e) {  // the library's refusal
                line.refusal = libraryMessage(e.message().view(), {line.text});
            }
        }
        if (line.refused() && ++dump.refused <= keptRefusals) {
            line.text = {};
            dump.refusals.push_back(std::move(line));
        }
        if (untilRefused && dump.refused != 0) break;
    }
    if (reader.format()) dump.format = *reader.format();
    dump.options = reader.options();
    dump.recognisedAt = reader.recognisedAt();
    return dump;
}

}  // namespace

LoadedDump LoadedDump::read(Source& source, const DumpOptions& options,
                            const std::function<void(const DumpLine&)>& accept) {
    return load(source, options, accept, false);
}

LoadedDump LoadedDump::readUntilRefused(Source& source, const DumpOptions& options,
                                        const std::function<void(const DumpLine&)>& accept) {
    return load(source, options, accept, true);
}

const LoadedDump::Word* LoadedDump::at(const Place& place) const {
    const auto word = words.find(place);
    return word == words.end() ? nullptr : &word->second;
}

void appendMdioLine(std::string& out, std::uint32_t offset, std::uint16_t word) {
    // The page is not written; whoever reads the line back has to supply it.
    out.append(concat(hex(offset, 4), ": ", hex(word, 4), "\n"));
}

void appendPlaceLine(std::string& out, const Place& place, std::uint16_t word, const Model* model) {
    out.append(concat(place.text(), " ", hex(word, 4)));
    if (const Description* d = model ? model->at(place) : nullptr) out.append(concat("  # ", d->name));
    out.push_back('\n');
}

}  // namespace phyreg
