// The tool's streams: standard output written through a buffer, standard
// error a line at a time, and the files it reads.  Every failure of input
// or output is a Refused "<file>: <reason>"; a closed pipe on standard
// output is ClosedPipe.  The program's streams are file descriptors; a
// fuzzer or a test hands the tool others (see Tool.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace phyreg {

class KernelBus;

// Standard output, buffered; a write error is raised when the buffer is
// written, at the latest by flush().
class Output {
public:
    // Writes to `fd`; a negative fd discards everything.
    explicit Output(int fd) : fd_(fd) { buffer_.reserve(capacity); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void write(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= capacity) flush();
    }
    // The buffer itself, to append to; flush() when done.
    std::string& buffer() noexcept { return buffer_; }
    bool full() const noexcept { return buffer_.size() >= capacity; }
    void flush();

private:
    static constexpr std::size_t capacity = 64 * 1024;
    int fd_;
    std::string buffer_;
};

// A file being read, by name ("standard input" for -).
class Source {
public:
    virtual ~Source() = default;
    // Up to `size` bytes into `into`; 0 at the end.  Refused on a read error.
    virtual std::size_t read(char* into, std::size_t size) = 0;
    virtual const std::string& name() const noexcept = 0;
};

// What the tool reads and writes.
class Io {
public:
    virtual ~Io() = default;
    virtual Output& out() = 0;
    // One line "phyreg: <message>" on standard error, after what standard
    // output holds so far.
    virtual void error(std::string_view message) = 0;
    // The file `name`, standard input for "-"; Refused when it cannot be
    // opened.
    virtual std::unique_ptr<Source> open(std::string_view name) = 0;
    // The kernel's management bus behind a network interface (KernelBus.h).
    virtual std::unique_ptr<KernelBus> interface(std::string_view name) = 0;
    // Replaces the file `name` with `content`, whole or not at all; Refused
    // when it cannot.
    virtual void save(std::string_view name, std::string_view content) = 0;
};

// The process's own streams: descriptors 0, 1 and 2 and the file system.
class ProcessIo : public Io {
public:
    Output& out() override { return out_; }
    void error(std::string_view message) override;
    std::unique_ptr<Source> open(std::string_view name) override;
    std::unique_ptr<KernelBus> interface(std::string_view name) override;
    void save(std::string_view name, std::string_view content) override;

private:
    Output out_{1};
};

// The name of standard input or output in messages.
inline const std::string standardInput = "standard input";

}  // namespace phyreg
