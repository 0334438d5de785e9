/*
 * Forks a child for code that may block and polls it against a deadline, so the outcome reaches
 * the parent only as a wait status and the body's changes to memory stay in the child.
 */
#include "support/BoundedChild.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace test {

int BoundedChild::run(const std::function<int()>& body, int seconds) {
    pid_t pid = ::fork();
    // A failed fork also gives kCrashed, without the body having run.
    if (pid < 0) return kCrashed;
    if (pid == 0) {
        int code = 1;
        try {
            code = body();
        } catch (...) {
            code = 99;
        }
        ::_exit(code);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        // With WNOHANG, waitpid returns 0 while the child still runs, which leads on to the
        // deadline check.
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return kHung;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // An exit status keeps only the low 8 bits, so a body returning -1 reads as 255 and is not
    // mistaken for kHung.
    return WIFEXITED(status) ? WEXITSTATUS(status) : kCrashed;
}

bool makeOddEntry(const std::string& path, const std::string& kind) {
    if (kind == "fifo") return ::mkfifo(path.c_str(), 0600) == 0;
    if (kind == "folder") return ::mkdir(path.c_str(), 0700) == 0;
    if (kind == "device") return ::symlink("/dev/zero", path.c_str()) == 0;
    if (kind == "socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path needs room for its terminating zero too, so a length equal to the array's size
        // is refused.
        if (path.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return false;
        // The entry stays once the socket is closed; nobody listens on it.
        bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return made;
    }
    return false;
}

} // namespace test
