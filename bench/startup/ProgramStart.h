#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace bench {

// The whole application started as a child, headless on the real clock, as a
// student starts it: the time from the spawn (the process's start: loading
// its libraries, the window, everything after) until it traces a given line.
// The child is killed then; it has done what was timed.
class ProgramStart {
  public:
    // Milliseconds until `line` came, or a negative value when the program
    // ended or stayed silent for `timeoutMs` first.
    static double until(const std::string& program, const std::string& storage, std::string_view line,
                        int timeoutMs) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> variables = {"XDG_DATA_HOME=" + storage, "SDL_VIDEODRIVER=offscreen",
                                              "SDL_AUDIODRIVER=dummy", "PHYSICSLAB_TRACE=1"};
        for (char** e = environ; *e; ++e) {
            const std::string_view v(*e);
            if (!v.starts_with("XDG_DATA_HOME=") && !v.starts_with("SDL_VIDEODRIVER=") &&
                !v.starts_with("SDL_AUDIODRIVER=") && !v.starts_with("PHYSICSLAB_"))
                variables.emplace_back(v);
        }
        std::vector<char*> envp;
        for (auto& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string name = program, headless = "--headless";
        char* argv[] = {name.data(), headless.data(), nullptr};

        // Or the child would inherit what the parent had buffered.
        std::fflush(stdout);
        const auto begin = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (spawned != 0) {
            ::close(pipeEnds[0]);
            return -1;
        }

        double found = -1;
        std::string pending;
        char buffer[4096];
        for (;;) {
            const auto waited = std::chrono::steady_clock::now() - begin;
            const int left =
                timeoutMs -
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count());
            pollfd readable{pipeEnds[0], POLLIN, 0};
            if (left <= 0 || ::poll(&readable, 1, left) <= 0) break;
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, static_cast<size_t>(got));
            const auto now = std::chrono::steady_clock::now();
            bool seen = false;
            for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
                if (std::string_view(pending).substr(0, end) == line) seen = true;
            if (seen) {
                found = std::chrono::duration<double, std::milli>(now - begin).count();
                break;
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(pipeEnds[0]);
        return found;
    }
};

} // namespace bench
