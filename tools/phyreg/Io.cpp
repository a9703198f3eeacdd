/*
 * Moves bytes between the tool and its file descriptors, with read, open and write failures turned
 * into exceptions carrying the system's reason. Text gathers in an output buffer until a flush
 * drains it through one retrying write loop, which error messages use as well. Input is handed out
 * as sources that own their descriptor and carry the name used in messages. An error message first
 * flushes the buffer, so that the two streams keep their order.
 */
#include "Io.h"

#include "Concat.h"
#include "Errors.h"
#include "Quote.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace phyreg {

namespace {

// "<name>: <reason>".
std::string failure(std::string_view name, int error) { return concat(name, ": ", std::strerror(error)); }

// Writes all of `text` to `fd`, retrying after a signal.
bool writeAll(int fd, std::string_view text) {
    // A write may take part of the text; the loop drops what was taken and goes on with the rest.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

class FileSource : public Source {
public:
    FileSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override {
        // Descriptor 0 is left open, since standard input belongs to the process.
        if (fd_ > 0) ::close(fd_);
    }

    std::size_t read(char* into, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_, into, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) throw Refused(failure(name_, errno));
        }
    }
    const std::string& name() const noexcept override { return name_; }

private:
    int fd_;
    std::string name_;
};

}  // namespace

void Output::flush() {
    if (fd_ >= 0 && !writeAll(fd_, buffer_)) {
        // Saved first, because clearing the buffer or building the message could change errno.
        const int error = errno;
        // Emptied before throwing, so that a later flush does not send the same text again.
        buffer_.clear();
        if (error == EPIPE) throw ClosedPipe{};
        throw WriteFailed(failure("standard output", error));
    }
    buffer_.clear();
}

void ProcessIo::error(std::string_view message) {
    try {
        out_.flush();
    } catch (const WriteFailed& e) {
        writeAll(2, concat("phyreg: ", e.what(), "\n"));
    }
    writeAll(2, concat("phyreg: ", message, "\n"));  // nowhere left to report a failure
}

std::unique_ptr<Source> ProcessIo::open(std::string_view name) {
    if (name == "-") return std::make_unique<FileSource>(0, standardInput);
    const std::string path(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Kept before quote() and the string building can overwrite errno.
        const int error = errno;
        throw Refused(failure(quote(path), error));
    }
    return std::make_unique<FileSource>(fd, quote(path));
}

}  // namespace phyreg
