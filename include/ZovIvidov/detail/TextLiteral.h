// SPDX-License-Identifier: MIT
// The fixed texts of the text form and how the reader takes them: literals
// joined at compile time from the tables' names, the patterns the reader
// expects, matched with one comparison of known length, and quoted
// attribute names taken where they stand in the text.  On any mismatch the
// framework's own reader runs instead and raises its exact error.
#pragma once

#include <Qim/Strep.h>
#include <Qim/String8.h>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace ZovIvidov::detail {

using StrepIt = ::Qim::String8::IteratorConst;

namespace strep {

// A fixed text built at compile time from the tables' names, so that no
// literal is assembled while writing or reading.
struct Literal {
    char text[96] = {};
    std::size_t size = 0;
};

template <class... P>
constexpr Literal join(const P*... parts) {
    Literal r;
    auto add = [&r](const char* p) {
        for (; *p != '\0'; ++p) {
            if (r.size + 1 >= sizeof r.text) throw "literal too long";  // stops the compile
            r.text[r.size++] = *p;
        }
    };
    (add(parts), ...);
    return r;
}

// What the reader expects, in Qim::needString's terms: a blank matches any
// run of white space, none included.  Every pattern here is one word with
// at most a blank before and after it.
struct Pattern {
    const char* text;   // the whole pattern, as Qim::needString takes it
    std::size_t start;  // where its word begins in `text`
    std::size_t size;   // the word's length
    bool leading;       // a blank before the word
    bool trailing;      // a blank after it
};

constexpr Pattern pattern(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    Pattern p{text, 0, n, false, false};
    if (n != 0 && text[0] == ' ') p = {text, 1, n - 1, true, false};
    if (p.size != 0 && text[n - 1] == ' ') {
        p.trailing = true;
        --p.size;
    }
    for (std::size_t i = p.start; i != p.start + p.size; ++i)
        if (text[i] == ' ') throw "a pattern has blanks only around its word";  // stops the compile
    return p;
}

inline const char* skipBlanks(const char* p, const char* stop) noexcept {
    while (p != stop && ::Qim::detail::isSpace(*p)) ++p;
    return p;
}

// Consumes `expected` at `it`.  A mismatch is handed to Qim::needString
// from where the pattern began, which raises the error it always has.
[[gnu::always_inline]] inline void need(StrepIt& it, const StrepIt& end, const Pattern& expected) {
    const char* const start = it.ptr();
    const char* const stop = end.ptr();
    const char* p = expected.leading ? skipBlanks(start, stop) : start;
    if (static_cast<std::size_t>(stop - p) < expected.size ||
        std::memcmp(p, expected.text + expected.start, expected.size) != 0) {
        ::Qim::needString(it, end, expected.text);
        return;
    }
    p += expected.size;
    if (expected.trailing) p = skipBlanks(p, stop);
    it += static_cast<std::size_t>(p - start);
}

// The quoted name at `it` as it stands in the text, when it has no escape:
// nothing is copied.  Any other text is read by Qim's string reader into
// `decoded`, with its errors.
inline std::string_view quotedName(StrepIt& it, const StrepIt& end, ::Qim::String8& decoded) {
    const char* const start = it.ptr();
    const char* const stop = end.ptr();
    if (start != stop && *start == '\'') {
        const char* q = start + 1;
        while (q != stop && *q != '\'' && *q != '\\') ++q;
        if (q != stop && *q == '\'') {
            it += static_cast<std::size_t>(q + 1 - start);
            return {start + 1, static_cast<std::size_t>(q - start - 1)};
        }
    }
    decoded = ::Qim::sequenceToValue(it, end, static_cast<::Qim::String8*>(nullptr));
    return decoded.view();
}

}  // namespace strep

}  // namespace ZovIvidov::detail
