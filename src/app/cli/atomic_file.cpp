#include "app/cli/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor when the scope ends, unless it was closed already.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd)
    {
    }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false (errno set) when the close reports a failure, which
    // on some file systems is the first sign of a failed write.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string Failure(const std::string& path, const std::string& what, int error)
{
    return "cannot write " + path + ": " + what + std::strerror(error);
}

// Writes all of content, resuming after short writes and interruptions.
bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file a path finally names: a symbolic link is replaced by its target.
std::string ResolvedTarget(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}

// "<folder>/.<name>.tmp-<pid>-<n>": hidden, beside the target, unique per
// process and attempt.
std::string TemporaryName(const std::string& target, unsigned attempt)
{
    static std::atomic<unsigned> counter { 0 };
    const std::filesystem::path path(target);
    const std::string name = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid())
        + "-" + std::to_string(counter++) + "-" + std::to_string(attempt);
    return (path.parent_path() / name).string();
}

std::optional<std::string> WriteDirectly(const std::string& path, std::string_view content)
{
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!file.valid())
        return Failure(path, "", errno);
    if (!WriteAll(file.get(), content) || !file.Close())
        return Failure(path, "", errno);
    return std::nullopt;
}

// Makes the rename itself durable. Best effort: the new file is complete and
// in place already, so a failure here is not reported.
void SyncFolder(const std::string& target)
{
    std::string folder = std::filesystem::path(target).parent_path().string();
    if (folder.empty())
        folder = ".";
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid())
        ::fsync(directory.get());
}

} // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view content)
{
    const std::string target = ResolvedTarget(path);
    struct stat status { };
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return WriteDirectly(path, content);

    // O_EXCL never reuses an existing file; 0666 leaves the rest to the umask,
    // as for any newly created file.
    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = TemporaryName(target, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Failure(path, "cannot create a temporary file beside it: ", errno);
    FileDescriptor file(fd);
    // A replaced file keeps its permissions.
    if (exists && S_ISREG(status.st_mode))
        ::fchmod(file.get(), status.st_mode & 07777);

    // Each step sets errno when it fails, and the first failure stops the rest.
    if (!WriteAll(file.get(), content) || ::fsync(file.get()) != 0 || !file.Close()
        || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Failure(path, "", error);
    }
    SyncFolder(target);
    return std::nullopt;
}
