#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace surfaces {

// Small helpers over POSIX file descriptors for the file writer.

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

// Writes all of content, resuming after short writes and interruptions;
// false with errno set on a failure.
bool WriteAll(int fd, std::string_view content);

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

} // namespace surfaces
