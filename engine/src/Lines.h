// SPDX-License-Identifier: MIT
// The lines of a Source, read through a buffer of fixed size: memory stays
// the same whatever the input.  A line longer than maxLine is handed out cut
// to maxLine bytes, marked too long, and the rest of it is skipped.
#pragma once

#include <phyreg/Source.h>

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace phyreg {

class Lines {
public:
    static constexpr std::size_t maxLine = 4096;

    explicit Lines(Source& source) : source_(source), buffer_(256 * 1024) {}

    // Runs before each read of the source, which may wait for input: what
    // was printed so far can be written out then.
    std::function<void()> waiting;

    // The next line, without its newline; false at the end of the input.
    // Valid until the next call.
    bool next(std::string_view& line);
    // The number of the line last handed out, from 1.
    std::size_t number() const noexcept { return number_; }
    bool tooLong() const noexcept { return tooLong_; }

private:
    // Reads more after the bytes kept; false at the end.
    bool fill();
    // Skips to just past the next newline; false at the end.
    bool skipLine();

    Source& source_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0, number_ = 0;
    bool tooLong_ = false, ended_ = false;
};

}  // namespace phyreg
