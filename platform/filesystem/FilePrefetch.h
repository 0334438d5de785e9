#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::filesystem {

// Reads files the program is about to load on a thread of its own, so that the
// reading overlaps what the loop thread must do first: at start-up, loading
// the GL driver and making the window take that thread a long while, and the
// start-up atlases are wanted as soon as they stand.
//
// A loader takes a file's bytes once, and only while the file is still the one
// read (same device, inode, size and modification time); otherwise it reads
// the file itself, as it would have without the prefetch. Only regular files
// are read, never more than kMaxBytes of one.
class FilePrefetch {
  public:
    static constexpr uint64_t kMaxBytes = uint64_t(64) << 20;

    // Starts reading `paths`, in order, on a new thread; files already being
    // read ahead are dropped first.
    static void start(const std::vector<std::string>& paths);
    // The bytes of `path` when it is being read ahead and has not changed,
    // once the thread has read them; nullopt otherwise. Handed out once.
    static std::optional<std::vector<uint8_t>> take(const std::string& path);
    // Waits for the thread and drops what nobody took.
    static void clear();
};

} // namespace platform::filesystem
