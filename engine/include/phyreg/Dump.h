// SPDX-License-Identifier: MIT
// Register dumps as text, in either of two formats:
//   native  `PAGE:OFFSET WORD`, as phyreg writes them, and `DEV.REG WORD`
//           for a Clause 45 device's register (`7.60 0x0006`);
//   mdio    `REGISTER: WORD`, as mdio-tools' `mdio BUS DEV dump` prints
//           them (`0x0010: 0x0000`), all on one page (0 unless given).
// Numbers as for WORD (Number.h); `#` starts a comment; blank lines are
// skipped.  Without a format given, the first line that is not blank says
// which (a register ending in ':' is mdio).
//
// A dump is read a line at a time through a buffer of fixed size, in
// constant memory whatever its size (DumpReader); or whole, by place, when
// all of it is needed at once (LoadedDump: diff, a dump standing for a PHY).
#pragma once

#include <phyreg/Export.h>
#include <phyreg/Place.h>
#include <phyreg/Source.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace phyreg {

class Model;

enum class Format { native, mdio };

struct DumpOptions {
    std::optional<Format> format;       // none: recognised from the first line
    std::optional<std::uint32_t> page;  // mdio only
};

// "native format", "mdio format (page 2)".
PHYREG_API std::string formatName(Format format, const DumpOptions& options);
// "native" or "mdio": a format as a person names it.
PHYREG_API std::string_view formatKeyword(Format format) noexcept;
// The format a person names; Refused for another name ("unknown format:
// xml (native or mdio)").
PHYREG_API Format formatNamed(std::string_view name);

// A line of a dump that holds a register, or one that was refused.
struct DumpLine {
    std::size_t number = 0;  // from 1
    std::uint32_t page = 0, offset = 0, word = 0;
    std::optional<std::uint32_t> device;  // a Clause 45 line, DEV.REG WORD: `offset` is the register
    Format format = Format::native;
    std::string_view text;  // the line as read (cut to maxLine bytes); valid until the next line
    std::string refusal;    // why the line was refused; empty for a register line

    bool refused() const noexcept { return !refusal.empty(); }
    Place place() const { return {page, offset, device}; }
};

class Lines;

// Reads a dump line by line.  A line that is malformed is handed out with
// its refusal, and reading goes on; errors of reading itself are raised.
class PHYREG_API DumpReader {
public:
    DumpReader(Source& source, DumpOptions options);
    DumpReader(const DumpReader&) = delete;
    DumpReader& operator=(const DumpReader&) = delete;
    ~DumpReader();

    // The next line that is not blank nor a comment; false at the end.
    bool next(DumpLine& line);
    // Runs before each read of the source, which may wait for input.
    void onWaiting(std::function<void()> waiting);

    const std::string& name() const noexcept { return source_.name(); }
    // The format, once known: given, or recognised from recognisedAt().
    std::optional<Format> format() const noexcept { return options_.format; }
    std::size_t recognisedAt() const noexcept { return recognisedAt_; }
    const DumpOptions& options() const noexcept { return options_; }

private:
    Source& source_;
    DumpOptions options_;
    std::unique_ptr<Lines> lines_;
    std::size_t recognisedAt_ = 0;  // 0: given, not recognised
};

// The line without its comment and surrounding blanks.
PHYREG_API std::string_view lineContent(std::string_view line) noexcept;
PHYREG_API Format recognise(std::string_view content) noexcept;
// Refused when the line is not in `format`, or when its word is wider than
// 16 bits (the register library's message, whatever the place).
PHYREG_API DumpLine parseDumpLine(Format format, std::string_view content, std::uint32_t page);
// Refused when a page is given for the native format.
PHYREG_API void checkPage(Format format, const DumpOptions& options);



// The refused lines of one dump that are kept (and shown) at most; the
// rest are counted.
inline constexpr std::size_t keptRefusals = 20;

// A whole dump by place: each place's word and the line that gave it.  A
// line that gives a place again is refused ("0:17 is given again (line
// 3)"), as is one that is malformed.
struct PHYREG_API LoadedDump {
    struct Word {
        std::uint16_t word;
        std::size_t line;
    };
    std::string name;
    Format format = Format::native;
    DumpOptions options;            // as read: the format given or recognised
    std::size_t recognisedAt = 0;   // the line the format was recognised from; 0 when given
    std::map<Place, Word> words;
    std::vector<DumpLine> refusals;  // the first keptRefusals refused lines, their text not kept
    std::size_t refused = 0;         // every refused line

    // Reads `source` whole; `accept` may refuse a register line (Refused or
    // the library's exception) before it is taken.
    static LoadedDump read(Source& source, const DumpOptions& options,
                           const std::function<void(const DumpLine&)>& accept = {});
    // The same up to its first refused line, and no further: for a use that
    // takes no dump in part (a PHY), which an endless stream (/dev/zero)
    // must not keep reading.
    static LoadedDump readUntilRefused(Source& source, const DumpOptions& options,
                                       const std::function<void(const DumpLine&)>& accept = {});
    const Word* at(const Place& place) const;
};

// "2:19 0x0000  # macStatus": a line of the native format at any place
// ("7.0x003c 0x0006" for a Clause 45 device's register), the register of
// `model` there named in a comment (none without a model).
PHYREG_API void appendPlaceLine(std::string& out, const Place& place, std::uint16_t word, const Model* model);
// "0x0013: 0x0000": a line of the mdio format.
PHYREG_API void appendMdioLine(std::string& out, std::uint32_t offset, std::uint16_t word);

}  // namespace phyreg
