#include "io/atomic_file.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace surfaces {

using Names = std::vector<std::string>;

namespace {

// A function run in a child process, its result the exit status. The child
// is killed and reaped at the end of the test if it is still there.
class Child {
public:
    explicit Child(const std::function<int()>& body)
        : pid_(::fork())
    {
        if (pid_ == 0)
            ::_exit(body());
        EXPECT_GT(pid_, 0) << "fork failed";
    }
    ~Child()
    {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // The wait status once the child ended, or stopped with WUNTRACED.
    int Wait(int options = 0)
    {
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, options) == pid_)
            ended_ = !WIFSTOPPED(status);
        return status;
    }

private:
    pid_t pid_;
    bool ended_ = false;
};

int signalInWrite = 0;
void RaiseSignalInWrite(int)
{
    ::raise(signalInWrite);
}

// For a child process: a file size limit of 4 KiB makes the next write past
// it raise SIGXFSZ from inside the write, which stands for signal arriving
// there: it is left to its default action, or passed on as signal.
void RaiseInAWritePast4KiB(int signal)
{
    const rlimit fileSize { 4096, 4096 };
    const rlimit noCore { 0, 0 };
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    ::setrlimit(RLIMIT_CORE, &noCore);
    signalInWrite = signal;
    std::signal(SIGXFSZ, signal == SIGXFSZ ? SIG_DFL : RaiseSignalInWrite);
}

const std::string kLargeContent(100000, 'n');

sighandler_t Disposition(int signal)
{
    struct sigaction action { };
    ::sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

} // namespace

TEST(WriteFileAtomically, CreatesTheFileAndLeavesNothingElse)
{
    TemporaryFolder folder;
    EXPECT_EQ(WriteFileAtomically(folder / "out.csv", "a,b\n1,2\n"), std::nullopt);
    EXPECT_EQ(ReadFile(folder / "out.csv"), "a,b\n1,2\n");
    EXPECT_EQ(folder.Names(), Names { "out.csv" });
}

TEST(WriteFileAtomically, ReplacesAnExistingFileKeepingItsPermissions)
{
    // Given an existing, longer file readable only by its owner and group
    TemporaryFolder folder;
    const std::string path = folder / "out.obj";
    WriteFile(path, std::string(5000, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    // When it is replaced by a shorter text
    EXPECT_EQ(WriteFileAtomically(path, "v 0 0 0\n"), std::nullopt);

    // Then only the new text is there, with the old permissions
    EXPECT_EQ(ReadFile(path), "v 0 0 0\n");
    struct stat status { };
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.Names(), Names { "out.obj" });
}

TEST(WriteFileAtomically, FollowsSymbolicLinksLiveOrDanglingToTheFileTheyName)
{
    // Given an existing file and a subfolder
    TemporaryFolder folder;
    WriteFile(folder / "real.csv", "old");
    std::filesystem::create_directory(folder.path() / "sub");

    const struct {
        std::string link;
        std::string target;
        std::string file; // the file the writes end in
    } cases[] = {
        { "live.csv", "real.csv", "real.csv" },
        { "dangling.csv", "new.csv", "new.csv" },
        { "chain.csv", "live.csv", "real.csv" },
        { "into-sub.csv", "sub/deep.csv", "sub/deep.csv" },
        { "absolute.csv", folder / "made.csv", "made.csv" },
    };
    for (const auto& c : cases) {
        // When writing through a link to it
        std::filesystem::create_symlink(c.target, folder.path() / c.link);
        EXPECT_EQ(WriteFileAtomically(folder / c.link, "by " + c.link), std::nullopt);

        // Then the file the link names holds the text, and the link stays
        EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / c.link)) << c.link;
        EXPECT_EQ(ReadFile(folder / c.file), "by " + c.link);
    }
    EXPECT_EQ(folder.Names(),
        (Names { "absolute.csv", "chain.csv", "dangling.csv", "into-sub.csv", "live.csv",
            "made.csv", "new.csv", "real.csv", "sub" }));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "sub"),
                  std::filesystem::directory_iterator()),
        1);
}

TEST(WriteFileAtomically, WritesNamesUpToTheLongestLegalOne)
{
    for (const std::size_t length : { 236, 255 }) {
        // Given a name of that many bytes
        TemporaryFolder folder;
        const std::string name = std::string(length - 4, 'n') + ".obj";

        // When a file of that name is created and then replaced
        EXPECT_EQ(WriteFileAtomically(folder / name, "first\n"), std::nullopt) << length;
        EXPECT_EQ(WriteFileAtomically(folder / name, "second\n"), std::nullopt) << length;

        // Then it holds the second text and nothing else is left
        EXPECT_EQ(ReadFile(folder / name), "second\n");
        EXPECT_EQ(folder.Names(), Names { name });
    }
}

// Tests run as root, so permissions cannot make a folder unwritable; a
// missing folder, a directory in the way and a file size limit can.
TEST(WriteFileAtomically, FailsWithAMessageNamingTheFileAndTheReason)
{
    // Given a folder with an existing file, a directory named like a target,
    // a link into a missing folder and a link to itself
    TemporaryFolder folder;
    WriteFile(folder / "keep.csv", "old contents\n");
    std::filesystem::create_directory(folder.path() / "taken");
    WriteFile(folder / "taken/inside", "x");
    std::filesystem::create_symlink("missing/out.csv", folder.path() / "broken");
    std::filesystem::create_symlink("loop", folder.path() / "loop");

    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        { folder / "missing/out.csv", "No such file or directory" },
        { folder / "taken", "Is a directory" },
        { folder / "taken/", "Is a directory" },
        { folder / "keep.csv/out.csv", "Not a directory" },
        { folder / "broken", "No such file or directory" },
        { folder / "loop", "Too many levels of symbolic links" },
        { folder / std::string(256, 'n'), "File name too long" },
    };
    for (const auto& c : cases) {
        // When writing there
        const std::optional<std::string> failure = WriteFileAtomically(c.path, "new\n");

        // Then it fails naming the path and why, and nothing in the folder changed
        ASSERT_TRUE(failure.has_value()) << c.path;
        EXPECT_NE(failure->find(c.path), std::string::npos) << *failure;
        EXPECT_NE(failure->find(c.reason), std::string::npos) << *failure;
        EXPECT_EQ(failure->find('\n'), std::string::npos) << *failure;
        EXPECT_EQ(folder.Names(), (Names { "broken", "keep.csv", "loop", "taken" })) << c.path;
        EXPECT_EQ(ReadFile(folder / "keep.csv"), "old contents\n");
        EXPECT_EQ(ReadFile(folder / "taken/inside"), "x");
    }
}

TEST(WriteFileAtomically, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    // Given an existing file and a file size limit below the new contents
    TemporaryFolder folder;
    const std::string path = folder / "out.csv";
    WriteFile(path, "old contents\n");
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN); // fail with EFBIG instead
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    // When a larger text is written
    const std::optional<std::string> failure = WriteFileAtomically(path, std::string(100000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    // Then the write fails, the old file is intact and the temporary is gone
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find(path), std::string::npos) << *failure;
    EXPECT_NE(failure->find("File too large"), std::string::npos) << *failure;
    EXPECT_EQ(ReadFile(path), "old contents\n");
    EXPECT_EQ(folder.Names(), Names { "out.csv" });
}

TEST(WriteFileAtomically, WritesADeviceDirectlyAndReportsItsErrors)
{
    // /dev/full accepts the open and fails every write with ENOSPC; it must
    // not be replaced by a regular file.
    const std::optional<std::string> failure = WriteFileAtomically("/dev/full", "data\n");
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("/dev/full"), std::string::npos) << *failure;
    EXPECT_NE(failure->find("No space left on device"), std::string::npos) << *failure;
    struct stat status { };
    ASSERT_EQ(::stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));

    EXPECT_EQ(WriteFileAtomically("/dev/null", "data\n"), std::nullopt);
}

TEST(WriteFileAtomically, WritesAPipeDirectly)
{
    // Given a named pipe with a reader, and a link to it
    TemporaryFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe", folder.path() / "link");
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    // When writing to it through the link
    EXPECT_EQ(WriteFileAtomically(folder / "link", "data\n"), std::nullopt);

    // Then the reader gets the text and the pipe is still a pipe
    char received[16] = {};
    EXPECT_EQ(::read(reader, received, sizeof received), 5);
    EXPECT_STREQ(received, "data\n");
    ::close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(folder.Names(), (Names { "link", "pipe" }));
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N link to the file behind the
// descriptor; reopening that file would start at offset 0 without O_APPEND,
// and replacing it would lose what was there.
TEST(WriteFileAtomically, WritesAnOpenDescriptorAtItsOwnPosition)
{
    TemporaryFolder folder;
    const std::string log = folder / "log";
    const struct {
        const char* mode;
        int flags;
        off_t start;
        std::string before;
        std::string after;
        off_t end;
    } modes[] = {
        { "appending", O_WRONLY | O_APPEND, 0, "OLD\n", "OLD\nnew\n", 8 },
        { "at offset 4", O_RDWR, 4, "0123456789", "0123new\n89", 8 },
    };
    for (const auto& m : modes) {
        // Given a file opened in that mode
        WriteFile(log, m.before);
        const int fd = ::open(log.c_str(), m.flags);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::lseek(fd, m.start, SEEK_SET), m.start);
        const std::string number = std::to_string(fd);
        std::filesystem::create_symlink("/dev/fd/" + number, folder.path() / "link");
        const std::string paths[] = { "/dev/fd/" + number, "/proc/self/fd/" + number,
            "/proc/thread-self/fd/" + number, folder / "link" };
        for (const std::string& path : paths) {
            // When writing to its name
            EXPECT_EQ(WriteFileAtomically(path, "new\n"), std::nullopt) << path;

            // Then the text is where the descriptor stood, which moved on,
            // and the descriptor is still open
            EXPECT_EQ(ReadFile(log), m.after) << m.mode << " " << path;
            EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), m.end) << m.mode << " " << path;
            EXPECT_EQ(folder.Names(), (Names { "link", "log" })) << path;
            WriteFile(log, m.before);
            ::lseek(fd, m.start, SEEK_SET);
        }
        EXPECT_EQ(::close(fd), 0);
        std::filesystem::remove(folder.path() / "link");
    }
}

TEST(WriteFileAtomically, TheProgramAppendsItsOutputToAStandardOutputOpenedForAppending)
{
    // Given a log with a line, and the export the program prints
    TemporaryFolder folder;
    const std::string log = folder / "log";
    WriteFile(log, "OLD\n");
    const ProgramRun printed = RunProgram(folder, "export --surface coons --seed 1");
    ASSERT_EQ(printed.status, 0) << printed.err;

    // When the program writes the export to /dev/stdout, appended to the log
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" SURFACES_EXECUTABLE
                                "' export --surface coons --seed 1 --output /dev/stdout >> '"
        + log + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // Then the log keeps its line and has the export after it
    EXPECT_EQ(ReadFile(log), "OLD\n" + printed.out);
}

TEST(WriteFileAtomically, ASignalEndingTheWriteRemovesTheTemporary)
{
    for (const int signal : { SIGHUP, SIGINT, SIGTERM, SIGXFSZ }) {
        // Given an existing file
        TemporaryFolder folder;
        const std::string path = folder / "out.csv";
        WriteFile(path, "old contents\n");

        // When the signal ends a writer in the middle of replacing it
        Child writer([&] {
            std::signal(signal, SIG_DFL);
            RaiseInAWritePast4KiB(signal);
            WriteFileAtomically(path, kLargeContent);
            return 0;
        });
        const int status = writer.Wait();

        // Then the writer died of that signal, leaving the old file alone
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << strsignal(signal) << ": status " << status;
        EXPECT_EQ(ReadFile(path), "old contents\n");
        EXPECT_EQ(folder.Names(), Names { "out.csv" }) << strsignal(signal);
    }
}

TEST(WriteFileAtomically, KeepsIgnoredSignalsIgnoredAndRestoresTheDefaultOnes)
{
    // Given a writer ignoring SIGINT, as a background job does
    TemporaryFolder folder;
    const std::string path = folder / "out.csv";
    WriteFile(path, "old contents\n");

    // When SIGINT arrives during its write, which then passes the size limit
    Child writer([&] {
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGTERM, SIG_DFL);
        RaiseInAWritePast4KiB(SIGINT);
        const auto failure = WriteFileAtomically(path, kLargeContent);
        const bool failed = failure && failure->find("File too large") != std::string::npos;
        return failed && Disposition(SIGINT) == SIG_IGN && Disposition(SIGTERM) == SIG_DFL ? 0 : 1;
    });
    const int status = writer.Wait();

    // Then the writer lived on, saw the write fail, and its signal actions
    // are as they were; the old file is untouched
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadFile(path), "old contents\n");
    EXPECT_EQ(folder.Names(), Names { "out.csv" });
}

TEST(WriteFileAtomically, ALaterWriteRemovesTheTemporaryOfAKilledWriterOnly)
{
    // Given a writer stopped in the middle of replacing a file, and another
    // killed there by SIGKILL, which nothing can catch
    TemporaryFolder folder;
    const std::string path = folder / "out.csv";
    WriteFile(path, "old contents\n");
    const auto writeInterruptedBy = [&](int signal) {
        return [&path, signal] {
            RaiseInAWritePast4KiB(signal);
            WriteFileAtomically(path, kLargeContent);
            return 0;
        };
    };
    Child stopped(writeInterruptedBy(SIGSTOP));
    ASSERT_TRUE(WIFSTOPPED(stopped.Wait(WUNTRACED)));
    const Names withLiveTemporary = folder.Names();
    ASSERT_EQ(withLiveTemporary.size(), 2u);
    {
        Child killed(writeInterruptedBy(SIGKILL));
        const int status = killed.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    ASSERT_EQ(folder.Names().size(), 3u);

    // When the file is written again
    EXPECT_EQ(WriteFileAtomically(path, "new\n"), std::nullopt);

    // Then the dead writer's temporary is gone and the live one's is kept
    EXPECT_EQ(ReadFile(path), "new\n");
    EXPECT_EQ(folder.Names(), withLiveTemporary);

    // And once that writer is killed too, the next write removes its temporary
    ::kill(stopped.pid(), SIGKILL);
    stopped.Wait();
    EXPECT_EQ(WriteFileAtomically(path, "newer\n"), std::nullopt);
    EXPECT_EQ(folder.Names(), Names { "out.csv" });
}

} // namespace surfaces
