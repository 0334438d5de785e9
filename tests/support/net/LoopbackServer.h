#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace test {

// A Python test server in a child process on 127.0.0.1 with a free port: by
// default the network tests' loopback_server.py, or another script (a path
// below the source tree) that prints its port on its first line and ends when
// its standard input closes. It ends when this object closes that input.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::string_view script = "tests/platform/net/loopback_server.py");
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // One server of `script` for the rest of the test program, for servers whose
    // answers depend on the request alone: starting Python costs about a CPU-second,
    // more than most tests that talk to it.
    static LoopbackServer& shared(std::string_view script);

    bool ok() const { return mPort > 0; }
    int port() const { return mPort; }
    // "http://127.0.0.1:PORT" + path.
    std::string url(std::string_view path) const;

  private:
    pid_t mPid = -1;
    int mStdin = -1;
    int mPort = 0;
};

// A loopback port that accepts connections into its backlog and never answers:
// the request goes out and no reply ever comes.
class SilentServer {
  public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return mPort; }
    // Whether anyone has connected (a connection waits in the backlog).
    bool contacted() const;

  private:
    int mSocket = -1;
    int mPort = 0;
};

// A loopback port nothing listens on (it was free a moment ago).
int refusedPort();

} // namespace test
