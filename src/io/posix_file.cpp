/*
 * Passes a buffer to write() repeatedly until nothing is left.
 */
#include "io/posix_file.h"

#include <cerrno>

namespace surfaces {

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // After 3 of 10 bytes, the next pass offers the remaining 7.
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace surfaces
