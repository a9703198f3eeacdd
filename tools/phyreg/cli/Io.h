// SPDX-License-Identifier: MIT
// The tool's streams: standard output written through a buffer, standard
// error a line at a time, and what the engine reads and writes outside
// itself (phyreg/Source.h).  A closed pipe on standard output is
// ClosedPipe, another failure to write it WriteFailed.  The program's
// streams are file descriptors; a fuzzer or a test hands the tool others
// (see Tool.h).
#pragma once

#include <phyreg/KernelBus.h>
#include <phyreg/Source.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace phyreg::cli {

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

// What the tool reads and writes.
class Io : public Environment {
public:
    virtual Output& out() = 0;
    // One line "phyreg: <message>" on standard error, after what standard
    // output holds so far.
    virtual void error(std::string_view message) = 0;
};

// The process's own streams: descriptors 0, 1 and 2, the file system and
// the kernel.
class ProcessIo : public Io {
public:
    Output& out() override { return out_; }
    void error(std::string_view message) override;
    std::unique_ptr<Source> open(std::string_view name) override { return system_.open(name); }
    std::unique_ptr<KernelBus> interface(std::string_view name) override { return system_.interface(name); }
    std::unique_ptr<UpdatedFile> update(std::string_view name) override { return system_.update(name); }
    std::vector<std::string> modelFolders() override { return system_.modelFolders(); }
    std::vector<std::string> modelFilesIn(std::string_view folder) override { return system_.modelFilesIn(folder); }

private:
    Output out_{1};
    SystemEnvironment system_;
};

}  // namespace phyreg::cli
