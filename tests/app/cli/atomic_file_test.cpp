#include "app/cli/atomic_file.h"
#include "support/temporary_folder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using Names = std::vector<std::string>;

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

TEST(WriteFileAtomically, FollowsASymbolicLinkAndReplacesItsTarget)
{
    TemporaryFolder folder;
    WriteFile(folder / "real.csv", "old");
    std::filesystem::create_symlink("real.csv", folder.path() / "link.csv");

    EXPECT_EQ(WriteFileAtomically(folder / "link.csv", "new"), std::nullopt);

    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.csv"));
    EXPECT_EQ(ReadFile(folder / "real.csv"), "new");
    EXPECT_EQ(folder.Names(), (Names { "link.csv", "real.csv" }));
}

// Tests run as root, so permissions cannot make a folder unwritable; a
// missing folder, a directory in the way and a file size limit can.
TEST(WriteFileAtomically, FailsWithAMessageNamingTheFileAndTheReason)
{
    // Given a folder with an existing file and a directory named like a target
    TemporaryFolder folder;
    WriteFile(folder / "keep.csv", "old contents\n");
    std::filesystem::create_directory(folder.path() / "taken");
    WriteFile(folder / "taken/inside", "x");

    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        { folder / "missing/out.csv", "No such file or directory" },
        { folder / "taken", "Is a directory" },
        { folder / "keep.csv/out.csv", "Not a directory" },
    };
    for (const auto& c : cases) {
        // When writing there
        const std::optional<std::string> failure = WriteFileAtomically(c.path, "new\n");

        // Then it fails naming the path and why, and nothing in the folder changed
        ASSERT_TRUE(failure.has_value()) << c.path;
        EXPECT_NE(failure->find(c.path), std::string::npos) << *failure;
        EXPECT_NE(failure->find(c.reason), std::string::npos) << *failure;
        EXPECT_EQ(failure->find('\n'), std::string::npos) << *failure;
        EXPECT_EQ(folder.Names(), (Names { "keep.csv", "taken" })) << c.path;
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
