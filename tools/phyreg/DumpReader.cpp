/*
 * Turns the text of a register dump into decoded lines, handed one at a time to a callback. Each
 * line is stripped of its comment and blanks, the first one with content settles the format if
 * none was given, and the line is then split and its numbers parsed. A refusal, from the parser or
 * from the callback, becomes a report and a count, and the loop goes on with the next line.
 */
#include "DumpReader.h"

#include "Concat.h"
#include "Errors.h"
#include "Lines.h"
#include "Number.h"
#include "Quote.h"

#include <Qim/Exception.h>

namespace phyreg {

namespace {

// Counting the carriage return as blank lets lines that end in CR LF parse like the others.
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
    // A third word leaves a blank inside second: "2:19 0x0000 7" gives "0x0000 7", where the blank
    // is at 6 and the size is 8, so the result is false.
    return findBlank(second, 0, true) == second.size();
}

std::string formatName(Format format, const DumpOptions& options) {
    if (format == Format::native) return "native format";
    return concat("mdio format (page ", decimal(options.page.value_or(0)), ")");
}

}  // namespace

std::string_view lineContent(std::string_view line) noexcept {
    line = line.substr(0, line.find('#'));
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) --end;
    const std::size_t first = findBlank(line.substr(0, end), 0, false);
    return line.substr(first, end - first);
}

Format recognise(std::string_view content) noexcept {
    // The colon has to end the first word: "0x0010:" is mdio, while "2:19" has it inside and is
    // native.
    const std::string_view first = content.substr(0, findBlank(content, 0, true));
    return first.ends_with(':') ? Format::mdio : Format::native;
}

DumpLine parseDumpLine(Format format, std::string_view content, std::uint32_t page) {
    std::string_view place, word;
    const bool two = twoWords(content, place, word);
    if (format == Format::mdio) {
        if (!two || !place.ends_with(':')) throw Refused(concat("expected REGISTER: WORD: ", quote(content)));
        // The line number stays 0 here, and readDump fills it in. The braces evaluate left to
        // right, so a bad register is refused before a bad word.
        return {0, page, parseWord(place.substr(0, place.size() - 1)), parseWord(word), content, format};
    }
    // When the content is a single word, place is still an empty view, so no colon is found and
    // the line is refused.
    const std::size_t colon = place.find(':');
    if (!two || colon == std::string_view::npos) throw Refused(concat("expected PAGE:OFFSET WORD: ", quote(content)));
    return {0, parseWord(place.substr(0, colon)), parseWord(place.substr(colon + 1)), parseWord(word), content,
            format};
}

void checkPage(Format format, const DumpOptions& options) {
    if (format == Format::native && options.page) throw UsageError("--page applies to the mdio format only");
}

void refuseGivenAgain(const DumpLine& line, std::size_t first) {
    throw Refused(concat(decimal(line.page), ":", decimal(line.offset), " is given again (line ", decimal(first), ")"));
}

std::size_t readDump(Source& source, const DumpOptions& options, Io& io, std::string_view prefix,
                     const std::function<void(const DumpLine&)>& decoded) {
    Lines lines(source, [&io] { io.out().flush(); });
    std::optional<Format> format = options.format;
    std::size_t refused = 0;
    for (std::string_view line; lines.next(line);) {
        const std::string_view content = lineContent(line);
        // An over-long line is not skipped even when its content is empty; it goes on to be
        // refused below.
        if (content.empty() && !lines.tooLong()) continue;
        if (!format) {
            format = recognise(content);
            // This stands outside the try block: a UsageError concerns the command line, so it
            // ends the whole read and is not counted against one line.
            checkPage(*format, options);
            if (options.tellFormat) {
                io.error(concat(source.name(), ": ", formatName(*format, options), ", recognised from line ",
                                decimal(lines.number()), "; --format chooses"));
            }
        }
        // Only Refused and the library's exception are caught. Others, such as WriteFailed or
        // ClosedPipe raised while the callback prints, leave the loop and reach the caller.
        try {
            if (lines.tooLong()) {
                throw Refused(concat("longer than ", decimal(Lines::maxLine), " bytes: ", quote(line)));
            }
            DumpLine parsed = parseDumpLine(*format, content, options.page.value_or(0));
            parsed.number = lines.number();
            decoded(parsed);
        } catch (const Refused& e) {
            ++refused;
            io.error(concat(prefix, "line ", decimal(lines.number()), ": ", e.what()));
        } catch (const Qim::Exception& e) {  // the library's refusal
            ++refused;
            io.error(
                concat(prefix, "line ", decimal(lines.number()), ": ", libraryMessage(e.message().view(), {line})));
        }
    }
    return refused;
}

}  // namespace phyreg
