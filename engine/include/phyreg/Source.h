// SPDX-License-Identifier: MIT
// What the engine reads and writes outside itself: files read a piece at a
// time (Source), and an Environment that opens them, rewrites a saved dump
// and reaches the kernel's bus behind a network interface.  The process's
// own is SystemEnvironment; a test or a fuzzer hands the engine another.
// Every failure is a Refused "<file>: <reason>".
#pragma once

#include <phyreg/Export.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg {

class KernelBus;

// A file being read, by its name in messages: the name given, whole and
// escaped (Quote.h), or "standard input" for -.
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

// A file read to be replaced: taken under a lock that serialises the
// updates of one file, from before it is read until the object ends, so
// that of two updates at once the second reads what the first saved.
class PHYREG_API UpdatedFile {
public:
    // Hands the new content out a piece at a time.
    using Put = std::function<void(std::string_view piece)>;
    using Writer = std::function<void(const Put& put)>;

    virtual ~UpdatedFile();
    // The file from its start, again at each call.
    virtual std::unique_ptr<Source> read() = 0;
    // Replaces the file with what `write` puts, whole or not at all: the
    // new content goes to a file without a name until it is complete and
    // on the disk, and is then named and renamed over the file at once;
    // what saves of the file that were killed left beside it is removed.
    // Refused, the file as it was, when it is no longer the file that was
    // read ("FILE changed since it was read; not saved") or when it cannot
    // be written; what `write` raises is raised.
    virtual void save(const Writer& write) = 0;
    virtual const std::string& name() const noexcept = 0;
};

class PHYREG_API Environment {
public:
    virtual ~Environment();
    // The file `name`, standard input for "-"; Refused when it cannot be
    // opened.
    virtual std::unique_ptr<Source> open(std::string_view name) = 0;
    // The kernel's management bus behind a network interface (KernelBus.h).
    virtual std::unique_ptr<KernelBus> interface(std::string_view name) = 0;
    // The file `name` to be replaced, locked (see UpdatedFile); Refused when
    // it cannot be opened, when it is not a regular file ("FILE: not a
    // regular file; not saved", at once: a FIFO is not waited on), when its
    // mode has no write bit ("FILE: the file is read-only; not saved", also
    // for a user whom the mode does not stop) and when it has other hard
    // links, which a save would part.
    virtual std::unique_ptr<UpdatedFile> update(std::string_view name) = 0;
    // The folders model files are searched in, in order (Models.h); none
    // unless the environment has files of its own to search.
    virtual std::vector<std::string> modelFolders();
    // The model files of a folder: its files whose names end in .yaml or
    // .yml, as paths, in the order of their names; none for a folder that
    // is not there or cannot be read.
    virtual std::vector<std::string> modelFilesIn(std::string_view folder);
};

// The process's own: descriptor 0 for standard input, the file system and
// the kernel.  An updated file is locked with flock(2) on the file itself,
// taken again if the file was renamed over meanwhile; a symbolic link is
// followed once, and its target replaced.  A save's new file is named
// "FILE.phyreg-" and twelve lowercase hex digits beside it for the instant
// between its link and its rename (from the start on a file system without
// O_TMPFILE); a save removes the regular files of such names, of one link,
// the process's user's or the file's owner's, that killed saves left.
// Model files are searched in
// $PHYREG_MODELS (folders, colon-separated), $XDG_CONFIG_HOME/phyreg/models
// (~/.config/phyreg/models without it), /etc/phyreg/models and the
// installed share/phyreg/models, beside the engine's library.
class PHYREG_API SystemEnvironment : public Environment {
public:
    std::unique_ptr<Source> open(std::string_view name) override;
    std::unique_ptr<KernelBus> interface(std::string_view name) override;
    std::unique_ptr<UpdatedFile> update(std::string_view name) override;
    std::vector<std::string> modelFolders() override;
    std::vector<std::string> modelFilesIn(std::string_view folder) override;
};

// The installed share/phyreg/models: where the engine's library is, up to
// its prefix (in the build tree too, which is laid out as installed).
PHYREG_API std::string installedModelFolder();

// Writes all of `text` to the descriptor `fd`, retrying after a signal;
// false, errno saying why, when it cannot.
PHYREG_API bool writeAll(int fd, std::string_view text);

// The name of standard input in messages.
inline const std::string standardInput = "standard input";

}  // namespace phyreg
