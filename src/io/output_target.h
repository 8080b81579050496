#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace surfaces {

// Where the bytes of a write to a path go: an open descriptor of this
// process, the path itself, or a regular file replaced through a temporary.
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
    std::filesystem::path folder; // kReplace: the folder, with its links resolved
    std::string name; // kReplace: the file's name in it

    static OutputTarget Descriptor(int fd) { return { Kind::kDescriptor, fd, {}, {} }; }
    static OutputTarget Direct() { return { Kind::kDirect, -1, {}, {} }; }
    static OutputTarget Replace(std::filesystem::path folder, std::string name)
    {
        return { Kind::kReplace, -1, std::move(folder), std::move(name) };
    }
    static OutputTarget Unresolvable(int error) { return { Kind::kFailure, error, {}, {} }; }
};

// Follows path link by link. Each step resolves the links of the folder
// (so /dev/fd/1 reads as /proc/<pid>/fd/1) and then looks at the name: a
// descriptor of this process ends the walk before its magic link is followed
// to the file behind it, which would be reopened at offset 0.
OutputTarget ResolveTarget(const std::string& path);

} // namespace surfaces
