// Register dumps as text, in either of two formats:
//   native  `PAGE:OFFSET WORD`, as phyreg's own examples write them;
//   mdio    `REGISTER: WORD`, as mdio-tools' `mdio BUS DEV dump` prints
//           them (`0x0010: 0x0000`), all on one page (0 unless given).
// Numbers as for WORD (Number.h); `#` starts a comment; blank lines are
// skipped.  Without a format given, the first line that is not blank says
// which (a register ending in ':' is mdio) and the reader tells standard
// error which it took.
#pragma once

#include "Io.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace phyreg {

enum class Format { native, mdio };

struct DumpOptions {
    std::optional<Format> format;      // none: recognised from the first line
    std::optional<std::uint32_t> page;  // mdio only
    bool tellFormat = true;             // say on standard error which format was recognised
};

struct DumpLine {
    std::size_t number;
    std::uint32_t page, offset, word;
    std::string_view text;  // the line without comment and blanks
    Format format;
};

// The line without its comment and surrounding blanks.
std::string_view lineContent(std::string_view line) noexcept;
Format recognise(std::string_view content) noexcept;
// Refused when the line is not in `format`.
DumpLine parseDumpLine(Format format, std::string_view content, std::uint32_t page);
// UsageError when a page is given for the native format.
void checkPage(Format format, const DumpOptions& options);

// Refused: `line`'s place "is given again (line N)", N the line that gave
// it first.
[[noreturn]] void refuseGivenAgain(const DumpLine& line, std::size_t first);

// Reads `source` line by line and hands each register line to `decoded`.
// A line that is malformed, or that `decoded` refuses (Refused or the
// library's exception), is reported on standard error as "line N: ..."
// (after `prefix`), and reading goes on.  Returns the number of lines
// reported.  Errors of reading itself are raised.
std::size_t readDump(Source& source, const DumpOptions& options, Io& io, std::string_view prefix,
                     const std::function<void(const DumpLine&)>& decoded);

}  // namespace phyreg
