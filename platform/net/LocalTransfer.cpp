/*
 * Delivers a local file to its loader through the Transfer reports. The first step() opens the
 * file, or takes bytes read ahead; later steps append pieces to mBytes until a short read shows
 * the end, and then the whole buffer is handed over. A report that returns false means a listener
 * ended the transfer and release() has already closed the file and emptied the buffer, so step()
 * must return at once.
 */
#include "platform/net/LocalTransfer.h"

#include "platform/filesystem/FilePrefetch.h"
#include "platform/filesystem/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::net {

namespace {
// A piece per turn: large enough that small files take one turn.
constexpr size_t kPieceBytes = size_t(1) << 20;

bool startsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}
} // namespace

LocalTransfer::LocalTransfer(URLLoader& owner, std::string path, std::string url)
    : Transfer(owner), mPath(std::move(path)), mUrl(std::move(url)) {}

LocalTransfer::~LocalTransfer() {
    // The base destructor does not call release(). Running it twice is harmless because mFile is
    // set to null.
    release();
}

void LocalTransfer::release() {
    if (mFile) std::fclose(mFile);
    mFile = nullptr;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(mBytes);
}

const char* LocalTransfer::sniffContentType(const std::vector<uint8_t>& head) {
    if (startsWith(head, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return "image/png";
    if (startsWith(head, {0xFF, 0xD8, 0xFF})) return "image/jpeg";
    if (startsWith(head, {'G', 'I', 'F', '8'})) return "image/gif";
    // An MPEG audio frame starts with eleven set bits: 0xFB & 0xE0 is 0xE0 and matches, while
    // JPEG's 0xD8 gives 0xC0 and does not.
    if (startsWith(head, {'I', 'D', '3'}) ||
        (head.size() >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0))
        return "audio/mpeg";
    return "application/octet-stream";
}

// False means fail() has already ended the transfer, so the caller has nothing left to report.
bool LocalTransfer::open() {
    mOpened = true;
    auto failWith = [&](const std::string& reason) {
        fail(Failure::IO, "Stream error: " + reason + ". URL: " + mUrl);
        return false;
    };
    struct stat st {};
    if (::stat(mPath.c_str(), &st) != 0)
        return failWith("cannot open " + mPath + " (" + std::strerror(errno) + ")");
    if (S_ISDIR(st.st_mode)) return failWith(mPath + " is a folder, not a file");
    if (static_cast<uint64_t>(st.st_size) > kMaxBytes)
        return failWith(mPath + " is larger than " + std::to_string(kMaxBytes >> 20) + " MB");
    // Tested before opening, since opening a pipe, for example, can block the loop.
    if (!S_ISREG(st.st_mode)) return failWith(mPath + " is not a regular file");
    if (auto bytes = filesystem::FilePrefetch::take(mPath)) {
        mBytes = std::move(*bytes);
        // Taken from the bytes at hand, not from stat, so "Content-Length" matches what is
        // delivered.
        mSize = mBytes.size();
        mPrefetched = true;
        return true;
    }
    int fd = filesystem::RegularFile::open(mPath, O_RDONLY);
    if (fd == filesystem::RegularFile::kNotRegular) return failWith(mPath + " is not a regular file");
    if (fd >= 0) mFile = ::fdopen(fd, "rb");
    if (!mFile) {
        // Saved first, because close() may overwrite errno.
        int err = errno;
        if (fd >= 0) ::close(fd);
        return failWith("cannot open " + mPath + " (" + std::strerror(err) + ")");
    }
    mSize = static_cast<size_t>(st.st_size);
    // The extra byte leaves room for the end probe in step(), so a file that keeps its size is
    // read without reallocation.
    mBytes.reserve(std::min(mSize, kMaxBytes) + 1);
    return true;
}

void LocalTransfer::step() {
    bool first = !mOpened;
    if (first && !open()) return;
    if (mPrefetched) {
        if (!reportStatus(
                200, {{"Content-Type", sniffContentType(mBytes)}, {"Content-Length", std::to_string(mSize)}},
                mUrl) ||
            !reportProgress(static_cast<double>(mSize), static_cast<double>(mSize)))
            return;
        // The bytes move into the by-value argument before complete() calls release(), which
        // therefore empties only the member.
        complete(std::move(mBytes));
        return;
    }
    size_t before = mBytes.size();
    // One byte more than the file should still hold, to see its end (or that it grew).
    size_t want = std::min(kPieceBytes, (mSize > before ? mSize - before : 0) + 1);
    mBytes.resize(before + want);
    size_t got = std::fread(mBytes.data() + before, 1, want, mFile);
    mBytes.resize(before + got);
    // A file of 1000 bytes asks for 1001, gets 1000 and is done. One of exactly 1 MB fills its
    // first piece, so a second turn asks for 1 byte, gets 0 and ends it.
    bool done = got < want;
    if (done && std::ferror(mFile)) {
        fail(Failure::IO, "Stream error: cannot read " + mPath + ". URL: " + mUrl);
        return;
    }
    if (mBytes.size() > kMaxBytes) {
        // The file grew past the limit while it was read.
        fail(Failure::IO, "Stream error: " + mPath + " is too large. URL: " + mUrl);
        return;
    }
    // Sent after the first read, because the content type is guessed from those bytes.
    if (first &&
        !reportStatus(200,
                      {{"Content-Type", sniffContentType(mBytes)}, {"Content-Length", std::to_string(mSize)}},
                      mUrl))
        return;
    // An empty file skips this and goes from its status straight to completion.
    if (got > 0 && !reportProgress(static_cast<double>(mBytes.size()), static_cast<double>(mSize))) return;
    if (done) complete(std::move(mBytes));
}

} // namespace platform::net
