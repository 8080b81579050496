#include "io/writer_temporaries.h"

#include "io/posix_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace surfaces {

namespace {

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

} // namespace

std::string TemporaryPrefix(const std::string& name)
{
    static const std::uint32_t host = static_cast<std::uint32_t>(Fnv1a(HostName()));
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, ".surfaces-%016llx-%08x-",
        static_cast<unsigned long long>(Fnv1a(name)), static_cast<unsigned>(host));
    return prefix;
}

std::string TemporaryName(const std::string& prefix)
{
    static std::atomic<unsigned> counter { 0 };
    return prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

namespace {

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

} // namespace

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

namespace {

constexpr int kCleanedSignals[] = { SIGHUP, SIGINT, SIGTERM, SIGXFSZ };

// The temporaries being written, for the signal handler, which may neither
// allocate nor lock: a fixed table whose entries are published through an
// atomic state. A write that finds no free entry goes unprotected and its
// temporary, if left, is removed as a stale one later.
enum SlotState : int { kFree, kClaimed, kArmed };
} // namespace

struct TemporarySlot {
    std::atomic<int> state { kFree };
    int folder = -1;
    pid_t owner = 0;
    char name[96] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

namespace {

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

// The writers under way, and which signals got the handler; under the mutex.
std::mutex cleanupMutex;
int cleanupWriters = 0;
bool cleanupInstalled[std::size(kCleanedSignals)] = {};

} // namespace

SignalCleanup::SignalCleanup()
{
    const std::lock_guard lock(cleanupMutex);
    if (cleanupWriters++ > 0)
        return;
    struct sigaction action { };
    action.sa_handler = RemoveTemporariesAndReraise;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kCleanedSignals)
        sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
        struct sigaction old { };
        cleanupInstalled[i] = ::sigaction(kCleanedSignals[i], nullptr, &old) == 0
            && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL
            && ::sigaction(kCleanedSignals[i], &action, nullptr) == 0;
    }
}

SignalCleanup::~SignalCleanup()
{
    const std::lock_guard lock(cleanupMutex);
    if (--cleanupWriters > 0)
        return;
    struct sigaction standard { };
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
        struct sigaction current { };
        if (cleanupInstalled[i] && ::sigaction(kCleanedSignals[i], nullptr, &current) == 0
            && !(current.sa_flags & SA_SIGINFO)
            && current.sa_handler == RemoveTemporariesAndReraise)
            ::sigaction(kCleanedSignals[i], &standard, nullptr);
    }
}

ArmedTemporary::ArmedTemporary(int folder)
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

ArmedTemporary::~ArmedTemporary()
{
    if (slot_ != nullptr)
        slot_->state.store(kFree, std::memory_order_release);
}

void ArmedTemporary::Arm(const std::string& name)
{
    name_ = name;
    if (slot_ == nullptr || name.size() >= sizeof slot_->name)
        return;
    slot_->state.store(kClaimed, std::memory_order_relaxed);
    std::memcpy(slot_->name, name.c_str(), name.size() + 1);
    slot_->state.store(kArmed, std::memory_order_release);
}

} // namespace surfaces
