/*
 * Provides the far ends for network tests: a scripted server in a Python child, a socket that
 * listens but never accepts, and a port without a listener. The LoopbackServer constructor starts
 * the script with pipes on its standard input and output, waits for the port on the first line and
 * keeps the write end of the input open as the child's lifeline. A failed start throws nothing but
 * leaves the port at 0, which ok() reports.
 */
#include "support/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {

namespace {
// A socket bound to 127.0.0.1 on a free port; returns the descriptor and sets `port`.
int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves the port at 0, which asks the kernel for a free one; getsockname
    // then reads back which it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}
} // namespace

LoopbackServer::LoopbackServer(std::string_view scriptPath) {
    int in[2], out[2];
    // Close-on-exec matters here: a child that inherited the write end of its own input, or of
    // another server's, would keep that pipe open, and closing `mStdin` would no longer end the
    // input. The copies made onto descriptors 0 and 1 do stay open in the child.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string script = std::string(LAB_SOURCE_DIR) + "/" + std::string(scriptPath);
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), nullptr};
    if (posix_spawnp(&mPid, "python3", &actions, nullptr, argv, environ) != 0) mPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    mStdin = in[1];

    // The port is the first line; a server that does not start within the bound fails the test.
    // The bound is generous: on a machine busy with a parallel build, starting Python alone can
    // take many seconds.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    // The line may arrive in pieces, hence the loop. A read of 0 means the child ended early,
    // which shows only because the parent has closed its own copy of the write end. The 90 seconds
    // bound each wait, not the sum of them.
    while (mPid > 0 && line.find('\n') == std::string::npos && ::poll(&p, 1, 90'000) > 0) {
        char buffer[64];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    // Without the newline the number may be cut short, such as 80 out of 8080, so the port then
    // stays 0.
    if (line.find('\n') != std::string::npos) mPort = std::atoi(line.c_str());
}

LoopbackServer::~LoopbackServer() {
    if (mStdin >= 0) ::close(mStdin);
    if (mPid > 0) {
        ::kill(mPid, SIGTERM);
        ::waitpid(mPid, nullptr, 0);
    }
}

LoopbackServer& LoopbackServer::shared(std::string_view script) {
    // The transparent comparison lets find take the string_view without building a string. A
    // server that failed to start is kept too, so callers should check ok().
    static std::map<std::string, std::unique_ptr<LoopbackServer>, std::less<>> servers;
    auto found = servers.find(script);
    if (found == servers.end())
        found = servers.emplace(std::string(script), std::make_unique<LoopbackServer>(script)).first;
    return *found->second;
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + std::string(path);
}

SilentServer::SilentServer() {
    mSocket = bindLoopback(mPort);
    if (mSocket >= 0 && ::listen(mSocket, 8) != 0) {
        ::close(mSocket);
        mSocket = -1;
        mPort = 0;
    }
}

SilentServer::~SilentServer() {
    if (mSocket >= 0) ::close(mSocket);
}

bool SilentServer::contacted() const {
    // A zero timeout makes this a glance, not a wait. Nothing is accepted, so a waiting connection
    // is not used up by asking.
    pollfd p{mSocket, POLLIN, 0};
    return mSocket >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

int refusedPort() {
    // Stays 0 if no socket could be bound, so a caller can tell that it got no port.
    int port = 0;
    int fd = bindLoopback(port);
    if (fd >= 0) ::close(fd);
    return port;
}

} // namespace test
