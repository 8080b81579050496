#pragma once

#include <optional>
#include <string>
#include <string_view>

// Replaces the file at path with content so that a reader, or a crash, sees
// either the old file or the complete new one, never a part:
//   1. write content to a new temporary file in the same folder,
//   2. fsync it and close it,
//   3. rename it over path (atomic within one file system).
// On any failure the temporary file is removed and path is left as it was.
// A path naming a device or pipe (e.g. /dev/stdout) cannot be replaced; it is
// written directly. A symbolic link is followed and its target replaced.
//
// Returns nullopt on success, else a one-line message naming the file and the
// reason, e.g. "cannot write out.csv: No such file or directory".
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view content);
