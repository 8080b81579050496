#include "io/atomic_file.h"

#include "io/output_target.h"
#include "io/posix_file.h"
#include "io/writer_temporaries.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace surfaces {

namespace {

namespace fs = std::filesystem;

std::string Failure(const std::string& path, const std::string& what, int error)
{
    return "cannot write " + path + ": " + what + std::strerror(error);
}

std::optional<std::string> WriteDescriptor(
    const std::string& path, int descriptor, std::string_view content)
{
    if (!WriteAll(descriptor, content))
        return Failure(path, "", errno);
    return std::nullopt;
}

// As a shell's "> path": created when missing, truncated when a regular file.
std::optional<std::string> WriteDirectly(const std::string& path, std::string_view content)
{
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.valid())
        return Failure(path, "", errno);
    if (!WriteAll(file.get(), content) || !file.Close())
        return Failure(path, "", errno);
    return std::nullopt;
}

// ---- Replacing a regular file -------------------------------------------

std::optional<std::string> ReplaceFile(const std::string& path, const fs::path& folderPath,
    const std::string& name, std::string_view content)
{
    // All names below are taken relative to the folder's descriptor, which
    // is also what the signal handler removes the temporary through.
    FileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return Failure(path, "cannot create a temporary file beside it: ", errno);
    const std::string prefix = TemporaryPrefix(name);
    RemoveStaleTemporaries(folder.get(), prefix);
    struct stat status { };
    const bool exists = ::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;

    const SignalCleanup cleanup;
    ArmedTemporary temporary(folder.get());
    // O_EXCL never reuses an existing file; 0666 leaves the rest to the umask,
    // as for any newly created file.
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary.Arm(TemporaryName(prefix));
        fd = ::openat(
            folder.get(), temporary.name(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
        || ::renameat(folder.get(), temporary.name(), folder.get(), name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder.get(), temporary.name(), 0);
        return Failure(path, "", error);
    }
    // Makes the rename itself durable. Best effort: the new file is complete
    // and in place already, so a failure here is not reported.
    ::fsync(folder.get());
    return std::nullopt;
}

} // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view content)
{
    const OutputTarget target = ResolveTarget(path);
    switch (target.kind) {
    case OutputTarget::Kind::kDescriptor:
        return WriteDescriptor(path, target.number, content);
    case OutputTarget::Kind::kDirect:
        return WriteDirectly(path, content);
    case OutputTarget::Kind::kReplace:
        return ReplaceFile(path, target.folder, target.name, content);
    case OutputTarget::Kind::kFailure:
        break;
    }
    return Failure(path, "", target.number);
}

} // namespace surfaces
