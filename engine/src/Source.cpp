// SPDX-License-Identifier: MIT
#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/KernelBus.h>
#include <phyreg/Quote.h>
#include <phyreg/Signals.h>
#include <phyreg/Source.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace phyreg {

namespace {

// "<name>: <reason>".
std::string failure(std::string_view name, int error) { return concat(name, ": ", std::strerror(error)); }

class FileSource : public Source {
public:
    FileSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override {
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

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;  // no progress, and nothing said why
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

Source::~Source() = default;
Environment::~Environment() = default;

std::size_t TextSource::read(char* into, std::size_t size) {
    const std::size_t n = std::min(size, text_.size() - at_);
    text_.copy(into, n, at_);
    at_ += n;
    return n;
}

std::unique_ptr<Source> SystemEnvironment::open(std::string_view name) {
    if (name == "-") return std::make_unique<FileSource>(0, standardInput);
    const std::string path(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw Refused(failure(escaped(path), error));
    }
    return std::make_unique<FileSource>(fd, escaped(path));
}

std::vector<std::string> Environment::modelFolders() { return {}; }

std::vector<std::string> Environment::modelFilesIn(std::string_view) { return {}; }

std::vector<std::string> SystemEnvironment::modelFolders() {
    std::vector<std::string> folders;
    if (const char* given = std::getenv("PHYREG_MODELS")) {
        const std::string_view all(given);
        for (std::size_t at = 0; at <= all.size();) {
            const std::size_t colon = std::min(all.find(':', at), all.size());
            if (colon > at) folders.emplace_back(all.substr(at, colon - at));
            at = colon + 1;
        }
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config != nullptr && *config == '/') folders.push_back(concat(config, "/phyreg/models"));
    else if (home != nullptr && *home == '/') folders.push_back(concat(home, "/.config/phyreg/models"));
    folders.emplace_back("/etc/phyreg/models");
    if (std::string installed = installedModelFolder(); !installed.empty()) folders.push_back(std::move(installed));
    return folders;
}

std::vector<std::string> SystemEnvironment::modelFilesIn(std::string_view folder) {
    std::vector<std::string> files;
    DIR* dir = ::opendir(std::string(folder).c_str());
    if (dir == nullptr) return files;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with('.') || !(name.ends_with(".yaml") || name.ends_with(".yml"))) continue;
        const std::string path = concat(folder, folder.ends_with('/') ? "" : "/", name);
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) files.push_back(path);
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end());
    return files;
}

std::string installedModelFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&installedModelFolder), &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string library(info.dli_fname);
    const std::size_t slash = library.rfind('/');
    if (slash == std::string::npos) return {};
    return concat(library.substr(0, slash), "/", PHYREG_MODELS_FROM_LIBRARY);
}

std::unique_ptr<KernelBus> SystemEnvironment::interface(std::string_view name) {
    return std::make_unique<KernelBus>(std::string(name));
}

namespace {

// A file read from an offset with pread, so that each reader has its own
// place in it.
class PositionedSource : public Source {
public:
    PositionedSource(int fd, const std::string& name) : fd_(fd), name_(name) {}

    std::size_t read(char* into, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::pread(fd_, into, size, at_);
            if (n >= 0) {
                at_ += n;
                return static_cast<std::size_t>(n);
            }
            if (errno != EINTR) throw Refused(failure(name_, errno));
        }
    }
    const std::string& name() const noexcept override { return name_; }

private:
    int fd_;
    off_t at_ = 0;
    const std::string& name_;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The descriptor closed at the end of its scope.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The names a save gives its new file beside the file FILE, for the instant
// between its link and its rename (or, on a file system without O_TMPFILE,
// while it is written): "FILE.phyreg-" and twelve lowercase hex digits.
// Saves of one file take turns under its lock, so that a file of this name
// found by a save holding the lock is what a save killed then left.
constexpr std::string_view temporaryMark = ".phyreg-";
constexpr std::size_t temporaryDigits = 12;

std::string temporaryName(std::string_view file) {
    unsigned char random[temporaryDigits / 2];
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // No entropy yet, early at boot: a name less hard to guess, which
        // the retry on EEXIST copes with as with any taken one.
        static std::atomic<unsigned> counter = 0;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        std::uint64_t mixed = (static_cast<std::uint64_t>(now.tv_nsec) * 0x9e3779b97f4a7c15u) ^
                              (static_cast<std::uint64_t>(::getpid()) << 24) ^ ++counter;
        for (unsigned char& byte : random) byte = static_cast<unsigned char>(mixed >>= 8);
    }
    std::string name = concat(file, temporaryMark);
    for (const unsigned char byte : random) {
        name += "0123456789abcdef"[byte >> 4];
        name += "0123456789abcdef"[byte & 0xf];
    }
    return name;
}

bool isTemporaryName(std::string_view name, std::string_view file) {
    if (name.size() != file.size() + temporaryMark.size() + temporaryDigits || !name.starts_with(file)) return false;
    name.remove_prefix(file.size());
    if (!name.starts_with(temporaryMark)) return false;
    name.remove_prefix(temporaryMark.size());
    return std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The first of a few temporary names beside `file` that `take` takes:
// take(name) is true once it has, false with errno EEXIST for a name
// already there; any other errno, or too many taken, is raised by
// `failed`.
template <class Take, class Failed>
std::string takeTemporaryName(std::string_view file, const Take& take, const Failed& failed) {
    for (int attempt = 0;; ++attempt) {
        std::string name = temporaryName(file);
        if (take(name)) return name;
        if (errno != EEXIST || attempt == 15) throw failed(errno);
    }
}

class SystemUpdatedFile : public UpdatedFile {
public:
    SystemUpdatedFile(std::string name, std::string path, int fd, const struct stat& read)
        : name_(std::move(name)), path_(std::move(path)), file_(fd), read_(read) {}

    std::unique_ptr<Source> read() override { return std::make_unique<PositionedSource>(file_.fd, name_); }
    const std::string& name() const noexcept override { return name_; }
    void save(const Writer& write) override;

private:
    Refused notSaved(int error) const {
        return Refused(concat(name_, ": not saved, the file is unchanged: ", std::strerror(error)));
    }
    // The file's name in its folder.
    std::string_view leaf() const { return std::string_view(path_).substr(path_.rfind('/') + 1); }
    // Removes from `folder` what saves of this file that were killed left:
    // each regular file of a temporary name of this file's, of one link,
    // owned by this process's user or the file's, on the file's file
    // system.  Nothing else; and what cannot be listed or removed does not
    // stop the save.
    void removeLeftovers(int folder) const;
    // A descriptor of a new file in `folder`: without a name (O_TMPFILE),
    // or, where the file system has none such, under a temporary name, set
    // in `named`.
    int newFile(int folder, std::string& named) const;

    std::string name_, path_;
    Descriptor file_;  // read, and locked
    struct stat read_;
};

void SystemUpdatedFile::removeLeftovers(int folder) const {
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (dir == nullptr) {
        ::close(listed);
        return;
    }
    const uid_t self = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, leaf())) continue;
        struct stat left {};
        if (::fstatat(folder, entry->d_name, &left, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(left.st_mode) &&
            left.st_nlink == 1 && (left.st_uid == self || left.st_uid == read_.st_uid) && left.st_dev == read_.st_dev) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

int SystemUpdatedFile::newFile(int folder, std::string& named) const {
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    int created = -1;
    named = takeTemporaryName(
        leaf(),
        [&](const std::string& name) {
            created = ::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
            return created >= 0;
        },
        [&](int error) { return notSaved(error); });
    return created;
}

void SystemUpdatedFile::save(const Writer& write) {
    const std::string folderPath = path_.substr(0, path_.rfind('/') + 1);
    // The folder, for the names in it: O_PATH, as a save needs no read
    // permission of the folder (only the listing of leftovers and the sync
    // of the rename do, and go without it).
    const Descriptor folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0) throw notSaved(errno);
    removeLeftovers(folder.fd);
    std::string named;  // the new file's name, while it has one that is not the file's
    Descriptor next(newFile(folder.fd, named));
    if (next.fd < 0) throw notSaved(errno);
    try {
        if (::fchown(next.fd, read_.st_uid, read_.st_gid) != 0 &&
            ::fchown(next.fd, static_cast<uid_t>(-1), read_.st_gid) != 0) {
            // Neither the owner nor the group is ours to give: the file becomes the saver's.
        }
        if (::fchmod(next.fd, read_.st_mode & 07777) != 0) throw notSaved(errno);
        write([&](std::string_view piece) {
            if (!writeAll(next.fd, piece)) throw notSaved(errno);
        });
        if (::fsync(next.fd) != 0) throw notSaved(errno);
        // Still the file that was read: the same file at the path, neither
        // replaced nor changed in place by someone who does not take the lock.
        const std::string file(leaf());
        struct stat now {}, there {};
        if (::fstat(file_.fd, &now) != 0 || ::fstatat(folder.fd, file.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(now, read_) || !sameFile(there, read_)) {
            throw Refused(concat(name_, " changed since it was read; not saved"));
        }
        // Named and renamed at once, with the signals that end the tool
        // held: only a kill -9 between the two leaves the name behind, for
        // the next save to remove.
        const HeldSignals held;
        if (named.empty()) {
            const std::string self = concat("/proc/self/fd/", std::to_string(next.fd));
            named = takeTemporaryName(
                file,
                [&](const std::string& name) {
                    return ::linkat(AT_FDCWD, self.c_str(), folder.fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
                },
                [&](int error) { return notSaved(error); });
        }
        if (::renameat(folder.fd, named.c_str(), folder.fd, file.c_str()) != 0) throw notSaved(errno);
        named.clear();
    } catch (...) {
        if (!named.empty()) ::unlinkat(folder.fd, named.c_str(), 0);
        throw;
    }
    // The rename itself made lasting.
    const Descriptor synced(::openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (synced.fd >= 0 && ::fsync(synced.fd) != 0) {
        // Saved; only how lasting the rename is remains in doubt.
    }
}

}  // namespace

UpdatedFile::~UpdatedFile() = default;

std::unique_ptr<UpdatedFile> SystemEnvironment::update(std::string_view given) {
    const std::string name = escaped(given), file(given);
    char* resolved = ::realpath(file.c_str(), nullptr);
    if (resolved == nullptr) throw Refused(failure(name, errno));
    const std::string path(resolved);
    std::free(resolved);
    const auto notRegular = [&] { return Refused(concat(name, ": not a regular file; not saved")); };
    for (;;) {
        // Looked at before it is opened, so that a FIFO without a writer is
        // refused at once instead of waited on; and opened without waiting,
        // for one put there since.  A regular file's reads do not heed
        // O_NONBLOCK.
        struct stat found {};
        if (::stat(path.c_str(), &found) != 0) throw Refused(failure(name, errno));
        if (!S_ISREG(found.st_mode)) throw notRegular();
        Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (fd.fd < 0) throw Refused(failure(name, errno));
        while (::flock(fd.fd, LOCK_EX) != 0) {
            if (errno != EINTR) throw Refused(failure(name, errno));
        }
        struct stat read {}, there {};
        if (::fstat(fd.fd, &read) != 0) throw Refused(failure(name, errno));
        // A save renamed a new file over it while this one waited for the
        // lock: the lock of the file that is there now is the one to take.
        if (::lstat(path.c_str(), &there) != 0 || there.st_dev != read.st_dev || there.st_ino != read.st_ino) continue;
        if (!S_ISREG(read.st_mode)) throw notRegular();
        if ((read.st_mode & 0222) == 0) throw Refused(concat(name, ": the file is read-only; not saved"));
        if (read.st_nlink > 1) {
            throw Refused(concat(name, ": the file has ", std::to_string(read.st_nlink),
                                 " hard links, which a save would part (it writes a new file); not saved"));
        }
        const int kept = fd.fd;
        fd.fd = -1;
        return std::make_unique<SystemUpdatedFile>(name, path, kept, read);
    }
}

}  // namespace phyreg
