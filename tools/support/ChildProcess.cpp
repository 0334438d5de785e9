/*
 * Spawns a program directly, optionally reads its standard output through a pipe, then waits for
 * its exit status. Early returns hand back the default result, whose exit code is -1.
 */
#include "tools/support/ChildProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tools::support {

ChildProcess::Result ChildProcess::run(const std::vector<std::string>& argv, bool captureOutput) {
    Result result;
    if (argv.empty()) return result;
    // These pointers borrow the strings of argv; the closing null is how the child finds the end
    // of its arguments.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captureOutput) {
        // Close-on-exec keeps both pipe ends out of the child; the copy made onto standard output
        // loses that flag and stays open.
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return result;
        }
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    }
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While we held this write end, the read loop would never see the end of the output.
    if (captureOutput) close(pipeFds[1]);
    if (spawned != 0) {
        if (captureOutput) close(pipeFds[0]);
        return result;
    }
    // Reading comes before waiting: a child that filled the pipe would otherwise block while we
    // waited for it.
    if (captureOutput) {
        uint8_t buffer[65536];
        for (;;) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0)
                result.output.insert(result.output.end(), buffer, buffer + n);
            else if (n == 0 || errno != EINTR)
                break;
        }
        close(pipeFds[0]);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace tools::support
