#include "platform/filesystem/FilePrefetch.h"

#include "platform/filesystem/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::filesystem {

namespace {

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static std::optional<Identity> of(const struct stat& st) {
        if (!S_ISREG(st.st_mode)) return std::nullopt;
        return Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    }
    bool operator==(const Identity& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

struct Item {
    std::string path;
    // As the thread found the file it read; empty while unread or when unreadable.
    std::optional<Identity> read;
    bool done = false;
    bool taken = false;
    std::vector<uint8_t> bytes;
};

struct State {
    std::mutex mutex;
    std::condition_variable doneOne;
    std::vector<std::shared_ptr<Item>> items;
    std::thread thread;

    // The thread is waited for when the program ends: a joinable thread left
    // behind would end the program abnormally.
    ~State() { join(); }
    void join() {
        if (thread.joinable()) thread.join();
    }
};

State& state() {
    static State s;
    return s;
}

// The whole file, or nothing when it is not a regular file, too large, or
// cannot be read to its end.
std::optional<Identity> readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    const int fd = RegularFile::openForReading(path);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<Identity> identity;
    if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) <= FilePrefetch::kMaxBytes)
        identity = Identity::of(st);
    if (identity) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + at, bytes.size() - at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            at += static_cast<size_t>(got);
        }
        // A file that shrank while it was read is not the one its identity names.
        if (at != bytes.size()) identity.reset();
    }
    ::close(fd);
    if (!identity) std::vector<uint8_t>().swap(bytes);
    return identity;
}

} // namespace

void FilePrefetch::start(const std::vector<std::string>& paths) {
    clear();
    State& s = state();
    std::vector<std::shared_ptr<Item>> items;
    for (const std::string& path : paths) {
        auto item = std::make_shared<Item>();
        item->path = path;
        items.push_back(item);
    }
    {
        std::lock_guard lock(s.mutex);
        s.items = items;
    }
    s.thread = std::thread([items, &s] {
        for (const auto& item : items) {
            std::vector<uint8_t> bytes;
            const auto identity = readWhole(item->path, bytes);
            std::lock_guard lock(s.mutex);
            item->read = identity;
            item->bytes = std::move(bytes);
            item->done = true;
            s.doneOne.notify_all();
        }
    });
}

std::optional<std::vector<uint8_t>> FilePrefetch::take(const std::string& path) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    std::shared_ptr<Item> item;
    for (const auto& candidate : s.items)
        if (candidate->path == path && !candidate->taken) item = candidate;
    if (!item) return std::nullopt;
    item->taken = true;
    s.doneOne.wait(lock, [&] { return item->done; });
    std::vector<uint8_t> bytes = std::move(item->bytes);
    const std::optional<Identity> read = item->read;
    lock.unlock();
    // The file as it is now must be the one that was read.
    struct stat st {};
    if (!read || ::stat(path.c_str(), &st) != 0 || Identity::of(st) != read) return std::nullopt;
    return bytes;
}

void FilePrefetch::clear() {
    State& s = state();
    s.join();
    std::lock_guard lock(s.mutex);
    s.items.clear();
}

} // namespace platform::filesystem
