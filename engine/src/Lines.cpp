// SPDX-License-Identifier: MIT
#include "Lines.h"

#include <cstring>

namespace phyreg {

// Splits a Source into lines within one buffer, whose unread bytes lie from begin_ up to end_.
// next looks for a newline there and calls fill when it finds none; fill moves the unread bytes to
// the front, so views handed out earlier go stale. After an overlong line, tooLong_ makes the
// following call of next drop the remainder through skipLine.
bool Lines::fill() {
    if (ended_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (waiting) waiting();
    const std::size_t n = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    end_ += n;
    ended_ = n == 0;
    return n > 0;
}

bool Lines::skipLine() {
    for (;;) {
        const void* newline = std::memchr(buffer_.data() + begin_, '\n', end_ - begin_);
        if (newline != nullptr) {
            begin_ = static_cast<std::size_t>(static_cast<const char*>(newline) - buffer_.data()) + 1;
            return true;
        }
        begin_ = end_ = 0;
        if (!fill()) return false;
    }
}

bool Lines::next(std::string_view& line) {
    if (tooLong_) {
        tooLong_ = false;
        // The cut line was handed out without being consumed, so its bytes are passed over now.
        begin_ += maxLine;
        if (!skipLine()) return false;
    }
    for (std::size_t searched = 0;;) {
        const char* start = buffer_.data() + begin_;
        const void* newline = std::memchr(start + searched, '\n', end_ - begin_ - searched);
        if (newline != nullptr) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
            if (length > maxLine) break;
            line = {start, length};
            begin_ += length + 1;
            ++number_;
            return true;
        }
        // Counted from begin_, so it still holds after fill has moved the bytes.
        searched = end_ - begin_;
        if (searched > maxLine) break;
        if (!fill()) {
            if (begin_ == end_) return false;
            line = {buffer_.data() + begin_, end_ - begin_};  // the last line, without a newline
            begin_ = end_;
            ++number_;
            return true;
        }
    }
    line = {buffer_.data() + begin_, maxLine};
    tooLong_ = true;
    ++number_;
    return true;
}

}  // namespace phyreg
