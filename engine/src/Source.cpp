#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/KernelBus.h>
#include <phyreg/Quote.h>
#include <phyreg/Source.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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
        throw Refused(failure(quote(path), error));
    }
    return std::make_unique<FileSource>(fd, quote(path));
}

std::unique_ptr<KernelBus> SystemEnvironment::interface(std::string_view name) {
    return std::make_unique<KernelBus>(std::string(name));
}

// Written beside the file (the target of a symbolic link) and renamed over
// it, with the file's mode and, as far as allowed, its owner: a failure
// leaves the file as it was.
void SystemEnvironment::save(std::string_view name, std::string_view content) {
    const std::string given(name);
    auto notSaved = [&given](int error) {
        return Refused(concat(quote(given), ": not saved, the file is unchanged: ", std::strerror(error)));
    };
    char* resolved = ::realpath(given.c_str(), nullptr);
    if (resolved == nullptr) throw notSaved(errno);
    const std::string path(resolved);
    std::free(resolved);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw notSaved(errno);
    std::string temporary = concat(path, ".phyreg-XXXXXX");
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw notSaved(errno);
    int error = 0;
    if (::fchown(fd, status.st_uid, status.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0) {
        // Neither the owner nor the group is ours to give: the file becomes the saver's.
    }
    if (::fchmod(fd, status.st_mode & 07777) != 0 || !writeAll(fd, content) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw notSaved(error);
    }
    // The rename itself made lasting.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        if (::fsync(directory) != 0) {
            // Saved; only how lasting the rename is remains in doubt.
        }
        ::close(directory);
    }
}

}  // namespace phyreg
