#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// The whole application run as a child, headless, for a number of frames on
// its stepped clock (frames follow one another without waiting), with what
// the kernel counted for it: processor time of every thread, the GPU
// rasteriser's included, and the peak of its resident memory.
struct ProgramRun {
    bool ok = false;
    double cpuSeconds = 0;
    double peakMiB = 0;

    static ProgramRun of(const std::string& program, const std::string& storage, long frames) {
        ProgramRun run;
        // Or the child's freopen would write out what the parent had buffered.
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid < 0) return run;
        if (pid == 0) {
            ::setenv("XDG_DATA_HOME", storage.c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            // Its own traces would land between the rows of the table.
            if (std::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(127);
            if (std::freopen("/dev/null", "w", stderr) == nullptr) ::_exit(127);
            const std::string count = std::to_string(frames);
            ::execl(program.c_str(), program.c_str(), "--headless", "--frames", count.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        struct rusage usage {};
        if (::wait4(pid, &status, 0, &usage) != pid) return run;
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
        return run;
    }
};

} // namespace bench
