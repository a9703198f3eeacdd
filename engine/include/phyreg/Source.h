// What the engine reads and writes outside itself: files read a piece at a
// time (Source), and an Environment that opens them, rewrites a saved dump
// and reaches the kernel's bus behind a network interface.  The process's
// own is SystemEnvironment; a test or a fuzzer hands the engine another.
// Every failure is a Refused "<file>: <reason>".
#pragma once

#include <phyreg/Export.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace phyreg {

class KernelBus;

// A file being read, by name ("standard input" for -).
class PHYREG_API Source {
public:
    virtual ~Source();
    // Up to `size` bytes into `into`; 0 at the end.  Refused on a read error.
    virtual std::size_t read(char* into, std::size_t size) = 0;
    virtual const std::string& name() const noexcept = 0;
};

// A text held in memory, read as a file named `name`.
class PHYREG_API TextSource : public Source {
public:
    TextSource(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {}
    std::size_t read(char* into, std::size_t size) override;
    const std::string& name() const noexcept override { return name_; }

private:
    std::string text_;
    std::size_t at_ = 0;
    std::string name_;
};

class PHYREG_API Environment {
public:
    virtual ~Environment();
    // The file `name`, standard input for "-"; Refused when it cannot be
    // opened.
    virtual std::unique_ptr<Source> open(std::string_view name) = 0;
    // The kernel's management bus behind a network interface (KernelBus.h).
    virtual std::unique_ptr<KernelBus> interface(std::string_view name) = 0;
    // Replaces the file `name` with `content`, whole or not at all; Refused
    // when it cannot.
    virtual void save(std::string_view name, std::string_view content) = 0;
};

// The process's own: descriptor 0 for standard input, the file system and
// the kernel.
class PHYREG_API SystemEnvironment : public Environment {
public:
    std::unique_ptr<Source> open(std::string_view name) override;
    std::unique_ptr<KernelBus> interface(std::string_view name) override;
    void save(std::string_view name, std::string_view content) override;
};

// Writes all of `text` to the descriptor `fd`, retrying after a signal;
// false, errno saying why, when it cannot.
PHYREG_API bool writeAll(int fd, std::string_view text);

// The name of standard input in messages.
inline const std::string standardInput = "standard input";

}  // namespace phyreg
