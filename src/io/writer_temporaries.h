#pragma once

#include <string>

namespace surfaces {

// The temporary files the writer replaces a file through, and their removal
// when the writer is stopped: by a signal it can catch, at once; after
// SIGKILL or a crash, by the next write to the same target.

// ".surfaces-<hash of the name>-<hash of the host>-": the start of the names
// of the temporaries of one target, whatever the length of its name. The
// host keeps writers on other machines sharing the folder (whose pids mean
// nothing here) out of the stale ones.
std::string TemporaryPrefix(const std::string& name);
// "<prefix><pid>-<n>.tmp", unique per process and attempt.
std::string TemporaryName(const std::string& prefix);
// Removes the temporaries of prefix's target in the folder (a descriptor)
// left by processes that ended without removing them. Best effort.
void RemoveStaleTemporaries(int folder, const std::string& prefix);

// Installs a handler of SIGHUP, SIGINT, SIGTERM and SIGXFSZ that removes the
// armed temporaries and re-raises, while at least one write is under way;
// only for the signals whose action is the default one: an ignored signal
// stays ignored (a background job ignores SIGINT) and a handler of the
// program's own is left alone. The last write to finish puts the default
// action back.
class SignalCleanup {
public:
    SignalCleanup();
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;
};

struct TemporarySlot;

// One entry of the handler's table for the length of a write. Arm() names
// the temporary before it is created, so no instant has it on disk unknown to
// the handler; the entry is released before the folder's descriptor closes.
class ArmedTemporary {
public:
    explicit ArmedTemporary(int folder);
    ~ArmedTemporary();
    ArmedTemporary(const ArmedTemporary&) = delete;
    ArmedTemporary& operator=(const ArmedTemporary&) = delete;

    void Arm(const std::string& name);
    const char* name() const { return name_.c_str(); }

private:
    TemporarySlot* slot_ = nullptr;
    std::string name_;
};

} // namespace surfaces
