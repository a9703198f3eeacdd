// SPDX-License-Identifier: MIT
// libFuzzer over what phyreg reads from a person: dumps in every format
// and through the format's recognition, set's assignments, whole command
// lines that need no file, and the device commands on a dump standing for
// a PHY.  The first byte picks which; the rest
// is the input.  Besides the sanitizers it checks that every line of a
// dump is either decoded or reported by its number, and that no message
// carries a control byte or more than a short excerpt of the input.
#include "cli/Errors.h"
#include "cli/Io.h"
#include "cli/Tool.h"

#include <phyreg/Concat.h>
#include <phyreg/Dump.h>
#include <phyreg/KernelBus.h>
#include <phyreg/Quote.h>
#include <phyreg/Target.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace phyreg;
using namespace phyreg::cli;

// The fuzz input as standard input.
class MemorySource : public Source {
public:
    explicit MemorySource(std::string_view data) : data_(data) {}
    std::size_t read(char* into, std::size_t size) override {
        const std::size_t n = std::min(size, data_.size());
        data_.copy(into, n);
        data_.remove_prefix(n);
        return n;
    }
    const std::string& name() const noexcept override { return standardInput; }

private:
    std::string_view data_;
};

void check(bool condition) {
    if (!condition) std::abort();
}

// Standard input from memory, standard output to a memory file (read back
// to count what was printed), messages checked and counted.
class FuzzIo : public Io {
public:
    explicit FuzzIo(std::string_view input) : input_(input), fd_(memfd_create("phyreg-out", 0)), out_(fd_) {}
    FuzzIo(const FuzzIo&) = delete;
    FuzzIo& operator=(const FuzzIo&) = delete;
    ~FuzzIo() override { close(fd_); }

    Output& out() override { return out_; }

    void error(std::string_view message) override {
        // It holds no control byte and nothing that is not UTF-8.
        check(message.size() < 1024);
        check(printable(message));
        // A refused line, or the count of those past the ones said.
        const std::string lineOf = standardInput + ": line ", more = standardInput + ": ";
        if (message.starts_with(lineOf)) {
            ++lineErrors;
        } else if (message.starts_with(more) && (message.ends_with(" more lines refused") || message.ends_with(" more line refused"))) {
            lineErrors += std::strtoull(std::string(message.substr(more.size())).c_str(), nullptr, 10);
        }
        // The page register and register 13 as --trace shows them: found by
        // the first read, set by each write.
        page.see(message, "22");
        control.see(message, "13");
    }

    std::unique_ptr<Source> open(std::string_view name) override {
        if (name == "-") return std::make_unique<MemorySource>(input_);
        throw Refused(concat(quote(name), ": no files while fuzzing"));
    }
    std::unique_ptr<KernelBus> interface(std::string_view name) override {
        throw Refused(concat(quote(name), ": no network interfaces while fuzzing"));
    }
    std::unique_ptr<UpdatedFile> update(std::string_view name) override {
        throw Refused(concat(quote(name), ": no files while fuzzing"));
    }

    // The lines printed so far.
    std::size_t printedLines() {
        out_.flush();
        std::size_t lines = 0;
        char buffer[4096];
        lseek(fd_, 0, SEEK_SET);
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) lines += std::count(buffer, buffer + n, '\n');
        return lines;
    }

    // A register put back as found: what the first read found, and what
    // the last write left.
    struct Kept {
        std::optional<std::string> found, written;

        void see(std::string_view message, std::string_view reg) {
            const std::string read = concat("trace: read  phy 0 reg ", reg, ": "),
                              write = concat("trace: write phy 0 reg ", reg, ": ");
            if (message.starts_with(read) && !message.ends_with("failed") && !found) {
                found = std::string(message.substr(read.size()));
            }
            if (message.starts_with(write)) written = std::string(message.substr(write.size()));
        }
        bool putBack() const { return !written || written == found; }
    };

    std::size_t lineErrors = 0;
    Kept page, control;

private:
    std::string_view input_;
    int fd_;
    Output out_;
};

// The lines of a dump that are not blank nor comments.
std::size_t contentLines(std::string_view data) {
    std::size_t lines = 0;
    for (std::size_t from = 0; from < data.size();) {
        const std::size_t end = std::min(data.find('\n', from), data.size());
        if (!lineContent(data.substr(from, end - from)).empty() || end - from > 4096) ++lines;
        from = end + 1;
    }
    return lines;
}

std::vector<std::string> split(std::string_view data, char at) {
    std::vector<std::string> words;
    for (std::size_t from = 0; from <= data.size();) {
        const std::size_t end = std::min(data.find(at, from), data.size());
        words.emplace_back(data.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

const char* const types[] = {"CopperStatus1", "CopperControl", "LedSetting", "Clause22Address", "Temperature",
                             "LedBlinkRate", "AlaskaAddresses", "Address"};
const char* const texts[] = {"0x8c00", "0", "Value('ZovIvidov::LedSetting', ** {})",
                             "Value('ZovIvidov::Clause22Address', ** {'page': 2, 'offset': 19})", "0x1f3c",
                             "blink42ms", "Value('ZovIvidov::AlaskaAddresses', ** {})", "0x51234"};

// Whether a word of the command line names one of `places` (NAME, or
// NAME=WORD): a register the command may change by hand.
bool byHand(const std::vector<std::string>& args, std::initializer_list<Place> places) {
    for (const std::string& a : args) {
        try {
            for (const Target& t : targetsNamed(builtin(), std::string_view(a).substr(0, a.find('=')))) {
                for (const Place& p : places) {
                    if (t.place == p || (t.description && *t.description->place() == p)) return true;
                }
            }
        } catch (const Refused&) {  // not a register's name
        }
    }
    return false;
}

// The options that end a watch at once, given last so that they win.
const char* const watchEnds[] = {"--count", "2", "--interval", "0"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const unsigned mode = bytes[0] % 7;
    std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    std::vector<std::string> line;  // a device command's words, before its dump
    if (mode == 6) {
        const std::size_t end = std::min(data.find('\n'), data.size());
        line = split(data.substr(0, end), '\0');
        data.remove_prefix(std::min(end + 1, data.size()));
    }
    FuzzIo io(data);
    try {
        if (mode < 3) {  // a dump, its format recognised, native or mdio: every line decoded or reported
            std::vector<std::string> args{"--json", "dump"};
            if (mode > 0) args.insert(args.end(), {"--format", mode == 1 ? "native" : "mdio"});
            const int status = runTool(args, io);
            check(io.printedLines() + io.lineErrors == contentLines(data));
            check(status == (io.lineErrors == 0 ? 0 : 1));
        } else if (mode < 5) {  // assignments to a value of one of the types
            const unsigned which = data.empty() ? 0 : static_cast<unsigned char>(data[0]) % std::size(types);
            std::vector<std::string> args{mode == 3 ? "set" : "--json", types[which], texts[which]};
            if (mode == 4) args.insert(args.begin() + 1, "set");
            for (std::string& a : split(data.substr(data.empty() ? 0 : 1), '\n')) args.push_back(std::move(a));
            check(runTool(args, io) <= 2);
        } else if (mode == 5) {  // a command line, its words apart at NUL bytes; standard input the same bytes
            std::vector<std::string> args = split(data, '\0');
            if (std::find(args.begin(), args.end(), "watch") != args.end()) args.insert(args.end(), watchEnds, std::end(watchEnds));
            check(runTool(args, io) <= 2);
        } else {  // a device command on a dump standing for a PHY: the page register and register 13 are put back
            std::vector<std::string> args{"--trace", line[0], "file:-"};
            args.insert(args.end(), line.begin() + 1, line.end());
            if (line[0] == "watch") args.insert(args.end(), watchEnds, std::end(watchEnds));
            check(runTool(args, io) <= 2);
            check(byHand(args, {{0, 22}}) || io.page.putBack());
            check(byHand(args, {{0, 13}, {0, 14}}) || io.control.putBack());
        }
    } catch (const ClosedPipe&) {
        std::abort();  // a memory file is never a closed pipe
    }
    return 0;
}
