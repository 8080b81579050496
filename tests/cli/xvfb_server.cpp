/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * blocks until the number arrives, the pipe closes or a wait times out; the destructor ends the
 * child.
 */
#include "xvfb_server.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace surfaces {

XvfbServer::XvfbServer(const std::vector<std::string>& arguments)
{
    int report[2];
    if (pipe(report) != 0)
        return;
    // -displayfd: the server picks a free display and writes its number there.
    std::vector<std::string> words { "Xvfb", "-displayfd", std::to_string(report[1]), "-screen",
        "0", "640x480x24", "-nolisten", "tcp" };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, report[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never see end of file if the server exits
    // early.
    close(report[1]);
    if (!spawned)
        pid_ = -1;

    std::string number;
    pollfd ready { report[0], POLLIN, 0 };
    char c = 0;
    // The ten seconds apply to each byte, not to the whole number.
    while (spawned && poll(&ready, 1, 10000) == 1 && read(report[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(report[0]);
    // Without the newline the number may be cut short, so display_ stays empty.
    if (!number.empty() && c == '\n')
        display_ = ":" + number;
}

XvfbServer::~XvfbServer()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

} // namespace surfaces
