#include "io/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace surfaces {

namespace {

namespace fs = std::filesystem;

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

// The whole of text as a decimal number of digits only (no sign).
template <typename Number> std::optional<Number> DecimalNumber(std::string_view text)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    Number number {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// ---- Where the bytes go -------------------------------------------------

struct OutputTarget {
    enum class Kind {
        // An open descriptor of this process: written at its own offset
        // (or appended, when opened so), never reopened.
        kDescriptor,
        // Opened by its path and written in place.
        kDirect,
        // A regular file, or none yet: replaced through a temporary.
        kReplace,
        // Not resolvable, e.g. a loop of symbolic links.
        kFailure,
    };
    Kind kind;
    int number = -1; // kDescriptor: the descriptor; kFailure: the errno
    fs::path folder; // kReplace: the folder, with its links resolved
    std::string name; // kReplace: the file's name in it

    static OutputTarget Descriptor(int fd) { return { Kind::kDescriptor, fd, {}, {} }; }
    static OutputTarget Direct() { return { Kind::kDirect, -1, {}, {} }; }
    static OutputTarget Replace(fs::path folder, std::string name)
    {
        return { Kind::kReplace, -1, std::move(folder), std::move(name) };
    }
    static OutputTarget Unresolvable(int error) { return { Kind::kFailure, error, {}, {} }; }
};

// Linux follows at most 40 links in one path.
constexpr int kMaxLinksFollowed = 40;

bool IsUnder(const fs::path& path, std::string_view top)
{
    const std::string& text = path.native();
    return text.starts_with(top) && (text.size() == top.size() || text[top.size()] == '/');
}

bool IsSystemPath(const fs::path& path)
{
    return IsUnder(path, "/dev") || IsUnder(path, "/proc");
}

// The descriptor that name in folder stands for when folder is this
// process's descriptor list: /proc/<pid>/fd or /proc/<pid>/task/<tid>/fd,
// which is what /dev/fd, /proc/self/fd and /proc/thread-self/fd resolve to.
std::optional<int> OwnDescriptor(const fs::path& folder, const std::string& name)
{
    const std::string own = "/proc/" + std::to_string(::getpid());
    std::string_view text = folder.native();
    if (!text.starts_with(own) || !text.ends_with("/fd"))
        return std::nullopt;
    text.remove_prefix(own.size());
    text.remove_suffix(3);
    if (!text.empty()) {
        constexpr std::string_view kTask = "/task/";
        if (!text.starts_with(kTask) || !DecimalNumber<long>(text.substr(kTask.size())))
            return std::nullopt;
    }
    return DecimalNumber<int>(name);
}

// Follows path link by link. Each step resolves the links of the folder
// (so /dev/fd/1 reads as /proc/<pid>/fd/1) and then looks at the name: a
// descriptor of this process ends the walk before its magic link is followed
// to the file behind it, which would be reopened at offset 0.
OutputTarget ResolveTarget(const std::string& path)
{
    bool systemPath = false;
    fs::path current = path;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        const std::string name = current.filename().string();
        // An empty path, a trailing slash, "." or "..": open() reports why
        // that cannot be written ("Is a directory", "Not a directory", ...).
        if (name.empty() || name == "." || name == "..")
            return OutputTarget::Direct();
        std::error_code error;
        systemPath = systemPath || IsSystemPath(fs::absolute(current, error).lexically_normal());

        const fs::path folder = current.has_parent_path() ? current.parent_path() : ".";
        const fs::path realFolder = fs::canonical(folder, error);
        // A missing folder is reported when it is opened to hold the temporary.
        if (error)
            return systemPath ? OutputTarget::Direct() : OutputTarget::Replace(folder, name);
        if (const auto descriptor = OwnDescriptor(realFolder, name))
            return OutputTarget::Descriptor(*descriptor);

        const fs::path here = realFolder / name;
        systemPath = systemPath || IsSystemPath(here);
        struct stat status { };
        const bool exists = ::lstat(here.c_str(), &status) == 0;
        if (exists && S_ISLNK(status.st_mode)) {
            const fs::path link = fs::read_symlink(here, error);
            if (error)
                return OutputTarget::Unresolvable(error.value());
            current = link.is_absolute() ? link : realFolder / link;
            continue;
        }
        if (systemPath || (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)))
            return OutputTarget::Direct();
        return OutputTarget::Replace(realFolder, name);
    }
    return OutputTarget::Unresolvable(ELOOP);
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

// ---- Temporary names ----------------------------------------------------

std::uint64_t Fnv1a(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211u;
    }
    return hash;
}

std::string HostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "";
    return name;
}

// ".surfaces-<hash of the name>-<hash of the host>-": the start of the names
// of the temporaries of one target, whatever the length of its name. The
// host keeps writers on other machines sharing the folder (whose pids mean
// nothing here) out of the stale ones.
std::string TemporaryPrefix(const std::string& name)
{
    static const std::uint32_t host = static_cast<std::uint32_t>(Fnv1a(HostName()));
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, ".surfaces-%016llx-%08x-",
        static_cast<unsigned long long>(Fnv1a(name)), static_cast<unsigned>(host));
    return prefix;
}

// "<prefix><pid>-<n>.tmp", unique per process and attempt.
std::string TemporaryName(const std::string& prefix)
{
    static std::atomic<unsigned> counter { 0 };
    return prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

// The pid in the name of one of prefix's temporaries.
std::optional<pid_t> WriterOf(std::string_view name, const std::string& prefix)
{
    constexpr std::string_view kEnd = ".tmp";
    if (!name.starts_with(prefix) || !name.ends_with(kEnd))
        return std::nullopt;
    name.remove_prefix(prefix.size());
    name.remove_suffix(kEnd.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !DecimalNumber<unsigned>(name.substr(dash + 1)))
        return std::nullopt;
    const auto pid = DecimalNumber<pid_t>(name.substr(0, dash));
    return pid && *pid > 0 ? pid : std::nullopt;
}

// Removes the temporaries of prefix's target left by processes that ended
// without removing them (SIGKILL, a crash, a power cut). Best effort.
void RemoveStaleTemporaries(int folder, const std::string& prefix)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(entries)) {
        const auto pid = WriterOf(entry->d_name, prefix);
        // kill() with no signal only asks whether the process exists;
        // EPERM means it does, under another user.
        if (pid && *pid != ::getpid() && ::kill(*pid, 0) != 0 && errno == ESRCH)
            stale.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    for (const std::string& name : stale)
        ::unlinkat(folder, name.c_str(), 0);
}

// ---- Removal on a signal ------------------------------------------------

constexpr int kCleanedSignals[] = { SIGHUP, SIGINT, SIGTERM, SIGXFSZ };

// The temporaries being written, for the signal handler, which may neither
// allocate nor lock: a fixed table whose entries are published through an
// atomic state. A write that finds no free entry goes unprotected and its
// temporary, if left, is removed as a stale one later.
enum SlotState : int { kFree, kClaimed, kArmed };
struct TemporarySlot {
    std::atomic<int> state { kFree };
    int folder = -1;
    pid_t owner = 0;
    char name[96] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);
TemporarySlot temporarySlots[16];

// Installed with SA_RESETHAND, so the default action is back on entry and
// the re-raised signal ends the process as it would have without us. The
// owner check keeps a forked child from removing its parent's temporary.
void RemoveTemporariesAndReraise(int signal)
{
    const int savedErrno = errno;
    const pid_t self = ::getpid();
    for (TemporarySlot& slot : temporarySlots) {
        if (slot.state.load(std::memory_order_acquire) == kArmed && slot.owner == self)
            ::unlinkat(slot.folder, slot.name, 0);
    }
    ::raise(signal);
    errno = savedErrno;
}

// Installs the handler while at least one write is under way, only for the
// signals whose action is the default one: an ignored signal stays ignored
// (a background job ignores SIGINT) and a handler of the program's own is
// left alone. The last write to finish puts the default action back.
class SignalCleanup {
public:
    SignalCleanup()
    {
        const std::lock_guard lock(mutex_);
        if (writers_++ > 0)
            return;
        struct sigaction action { };
        action.sa_handler = RemoveTemporariesAndReraise;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (const int signal : kCleanedSignals)
            sigaddset(&action.sa_mask, signal);
        for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
            struct sigaction old { };
            installed_[i] = ::sigaction(kCleanedSignals[i], nullptr, &old) == 0
                && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL
                && ::sigaction(kCleanedSignals[i], &action, nullptr) == 0;
        }
    }
    ~SignalCleanup()
    {
        const std::lock_guard lock(mutex_);
        if (--writers_ > 0)
            return;
        struct sigaction standard { };
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
            struct sigaction current { };
            if (installed_[i] && ::sigaction(kCleanedSignals[i], nullptr, &current) == 0
                && !(current.sa_flags & SA_SIGINFO)
                && current.sa_handler == RemoveTemporariesAndReraise)
                ::sigaction(kCleanedSignals[i], &standard, nullptr);
        }
    }
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

private:
    static inline std::mutex mutex_;
    static inline int writers_ = 0;
    static inline bool installed_[std::size(kCleanedSignals)] = {};
};

// One entry of temporarySlots for the length of a write. Arm() names the
// temporary before it is created, so no instant has it on disk unknown to
// the handler; the entry is released before the folder's descriptor closes.
class ArmedTemporary {
public:
    explicit ArmedTemporary(int folder)
    {
        for (TemporarySlot& slot : temporarySlots) {
            int expected = kFree;
            if (slot.state.compare_exchange_strong(expected, kClaimed)) {
                slot_ = &slot;
                slot_->folder = folder;
                slot_->owner = ::getpid();
                return;
            }
        }
    }
    ~ArmedTemporary()
    {
        if (slot_ != nullptr)
            slot_->state.store(kFree, std::memory_order_release);
    }
    ArmedTemporary(const ArmedTemporary&) = delete;
    ArmedTemporary& operator=(const ArmedTemporary&) = delete;

    void Arm(const std::string& name)
    {
        name_ = name;
        if (slot_ == nullptr || name.size() >= sizeof slot_->name)
            return;
        slot_->state.store(kClaimed, std::memory_order_relaxed);
        std::memcpy(slot_->name, name.c_str(), name.size() + 1);
        slot_->state.store(kArmed, std::memory_order_release);
    }
    const char* name() const { return name_.c_str(); }

private:
    TemporarySlot* slot_ = nullptr;
    std::string name_;
};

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
