#pragma once

#include "platform/net/Transfer.h"

#include <cstdio>

namespace platform::net {

// Reads a local file (bundle, storage folder or file address) a piece per turn,
// so a large file shows progress and the loop stays responsive. The first turn
// reports "httpResponseStatus" 200 with "Content-Length" and a "Content-Type"
// guessed from the first bytes, as a web server would send them. A file read
// ahead (FilePrefetch) arrives whole in that first turn.
class LocalTransfer : public Transfer {
  public:
    LocalTransfer(URLLoader& owner, std::string path, std::string url);
    ~LocalTransfer() override;

    // The type of a file that starts with `head`: the picture and sound formats
    // the bundle holds, else "application/octet-stream".
    static const char* sniffContentType(const std::vector<uint8_t>& head);

  private:
    void step() override;
    void release() override;
    bool open();

    std::string mPath;
    std::string mUrl;
    std::FILE* mFile = nullptr;
    size_t mSize = 0;
    bool mOpened = false;
    bool mPrefetched = false;
    std::vector<uint8_t> mBytes;
};

} // namespace platform::net
