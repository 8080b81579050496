#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace surfaces {

// Replaces the file at path with content so that a reader, or a crash, sees
// either the old file or the complete new one, never a part:
//   1. write content to a new temporary file in the same folder,
//   2. fsync it and close it,
//   3. rename it over path (atomic within one file system).
// On any failure the temporary file is removed and path is left as it was.
// A symbolic link, live or dangling, is followed and its target replaced or
// created.
//
// Some paths are written directly instead, never replaced:
//   - a descriptor this process has open (/dev/stdout, /dev/fd/N,
//     /proc/self/fd/N, or a link to one) is written at its own position, so
//     `--output /dev/stdout >> log` appends to log as the shell set it up;
//   - anything else under /dev or /proc, and any target that is not a
//     regular file (a device, a pipe), is opened and written like a shell
//     redirection does.
//
// The temporary is removed when SIGHUP, SIGINT, SIGTERM or SIGXFSZ (a file
// size limit) ends the process during the write, for the signals whose action
// is the default one; the process then dies of the signal as it would have.
// The temporary is named after a hash of the target's name, the host and the
// writer's pid, so it stays short for the longest names, and a later write to
// the same target removes those left by writers on this host that no longer
// run (e.g. after a SIGKILL).
//
// Returns nullopt on success, else a one-line message naming the file and the
// reason, e.g. "cannot write out.csv: No such file or directory".
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view content);

} // namespace surfaces
