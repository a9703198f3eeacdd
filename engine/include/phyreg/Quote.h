// SPDX-License-Identifier: MIT
// Input echoed in a message: nothing that would reach a terminal as a
// control sequence, and of input quoted inside a message (a word, a name, a
// line of a dump) never more than its first 60 bytes.  A file's name that
// the user gave (a dump, a model file, a file: device) is the user's own
// and shown whole, through escaped().  Every message that repeats input,
// the tool's own and the library's, goes through here.
#pragma once

#include <phyreg/Export.h>

#include <string>
#include <string_view>
#include <vector>

namespace phyreg {

// `text` with bytes below 0x20, 0x7f, bytes that are not part of valid
// UTF-8 and the bytes of C1 and bidirectional controls (U+0080-U+009F,
// U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) written \xNN, and
// a backslash written \\.
PHYREG_API std::string escaped(std::string_view text);
// Whether escaped() leaves `text` as it is, but for its backslashes.
PHYREG_API bool printable(std::string_view text);

// At most the first 60 bytes of `input`, escaped, then "..." when there
// was more: input quoted inside a message, never a file's name.
PHYREG_API std::string quote(std::string_view input);

// A message of the library's about `inputs`: every stretch of more than 60
// bytes that repeats one of them is quoted, the rest escaped.  Give it the
// exception's message(), which holds the input's bytes as they were, not
// what(), which writes a NUL as \x00.
PHYREG_API std::string libraryMessage(std::string_view message, const std::vector<std::string_view>& inputs);

}  // namespace phyreg
