#include "Lines.h"

#include <phyreg/Concat.h>
#include <phyreg/Dump.h>
#include <phyreg/Error.h>
#include <phyreg/Map.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

#include <Qim/Exception.h>

namespace phyreg {

namespace {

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
    return findBlank(second, 0, true) == second.size();
}

}  // namespace

std::string formatName(Format format, const DumpOptions& options) {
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
    line = line.substr(0, line.find('#'));
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) --end;
    const std::size_t first = findBlank(line.substr(0, end), 0, false);
    return line.substr(first, end - first);
}

Format recognise(std::string_view content) noexcept {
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
        line.word = parseWord(word);
        return line;
    }
    const std::size_t colon = place.find(':');
    if (!two || colon == std::string_view::npos) throw Refused(concat("expected PAGE:OFFSET WORD: ", quote(content)));
    line.page = parseWord(place.substr(0, colon));
    line.offset = parseWord(place.substr(colon + 1));
    line.word = parseWord(word);
    return line;
}

void checkPage(Format format, const DumpOptions& options) {
    if (format == Format::native && options.page) throw PageNotApplicable();
}

DumpReader::DumpReader(Source& source, DumpOptions options)
    : source_(source), options_(options), lines_(std::make_unique<Lines>(source)) {
    if (options_.format) checkPage(*options_.format, options_);
}

DumpReader::~DumpReader() = default;

void DumpReader::onWaiting(std::function<void()> waiting) { lines_->waiting = std::move(waiting); }

bool DumpReader::next(DumpLine& out) {
    for (std::string_view line; lines_->next(line);) {
        const std::string_view content = lineContent(line);
        if (content.empty() && !lines_->tooLong()) continue;
        if (!options_.format) {
            options_.format = recognise(content);
            recognisedAt_ = lines_->number();
            checkPage(*options_.format, options_);
        }
        out.refusal.clear();
        try {
            if (lines_->tooLong()) {
                throw Refused(concat("longer than ", decimal(Lines::maxLine), " bytes: ", quote(line)));
            }
            const DumpLine parsed = parseDumpLine(*options_.format, content, options_.page.value_or(0));
            out.page = parsed.page;
            out.offset = parsed.offset;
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

LoadedDump LoadedDump::read(Source& source, const DumpOptions& options,
                            const std::function<void(const DumpLine&)>& accept) {
    LoadedDump dump;
    dump.name = source.name();
    // The text before the first register: the comments that open the dump.
    std::string opening;
    bool opened = false;
    class Keeping : public Source {
    public:
        Keeping(Source& source, std::string& kept, bool& done) : source_(source), kept_(kept), done_(done) {}
        std::size_t read(char* into, std::size_t size) override {
            const std::size_t n = source_.read(into, size);
            if (!done_) kept_.append(into, n);
            return n;
        }
        const std::string& name() const noexcept override { return source_.name(); }

    private:
        Source& source_;
        std::string& kept_;
        bool& done_;
    } keeping(source, opening, opened);
    DumpReader reader(keeping, options);
    for (DumpLine line; reader.next(line);) {
        opened = true;
        if (!line.refused()) {
            try {
                if (accept) accept(line);
                const auto [at, added] =
                    dump.words.emplace(Place{line.page, line.offset}, Word{static_cast<std::uint16_t>(line.word),
                                                                          line.number});
                if (!added) {
                    throw Refused(concat(decimal(line.page), ":", decimal(line.offset), " is given again (line ",
                                         decimal(at->second.line), ")"));
                }
                dump.format = line.format;
            } catch (const Refused& e) {
                line.refusal = e.what();
            } catch (const Qim::Exception& e) {  // the library's refusal
                line.refusal = libraryMessage(e.message().view(), {line.text});
            }
        }
        if (line.refused()) {
            line.text = {};
            dump.refusals.push_back(std::move(line));
        }
    }
    if (reader.format()) dump.format = *reader.format();
    dump.options = reader.options();
    dump.recognisedAt = reader.recognisedAt();
    // The lines up to the first one that holds a register.
    std::size_t end = 0;
    for (std::size_t next; (next = opening.find('\n', end)) != std::string::npos; end = next + 1) {
        if (!lineContent(std::string_view(opening).substr(end, next - end)).empty()) break;
    }
    dump.opening = opening.substr(0, end);
    return dump;
}

const LoadedDump::Word* LoadedDump::at(const Place& place) const {
    const auto word = words.find(place);
    return word == words.end() ? nullptr : &word->second;
}

void appendDumpLine(std::string& out, std::uint32_t page, std::uint32_t offset, std::uint16_t word) {
    const Entry* entry = entryAt(page, offset);
    out.append(concat(decimal(page), ":", decimal(offset), " ", hex(word, 4)));
    if (entry != nullptr) out.append(concat("  # ", entry->name));
    out.push_back('\n');
}

void appendMdioLine(std::string& out, std::uint32_t offset, std::uint16_t word) {
    out.append(concat(hex(offset, 4), ": ", hex(word, 4), "\n"));
}

}  // namespace phyreg
