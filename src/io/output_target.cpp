#include "io/output_target.h"

#include "io/posix_file.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace surfaces {

namespace {

namespace fs = std::filesystem;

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

} // namespace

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

} // namespace surfaces
