#pragma once

#include <string>
#include <sys/types.h>

namespace platform::filesystem {

// Opening a file the program did not make itself. A FIFO, socket or device in
// its place would block the reader for ever or hand it endless bytes, so only a
// regular file (a link to one included) is opened, and the open itself never
// waits: the kind is checked before and again on the open descriptor, as the
// entry may change in between.
class RegularFile {
  public:
    // The result for an entry that is a folder, FIFO, socket or device.
    static constexpr int kNotRegular = -2;

    // A blocking read-only descriptor, -1 with errno when the file cannot be
    // opened, or kNotRegular.
    static int openForReading(const std::string& path);
    // `path` opened with `flags` (and `mode`, for a file O_CREAT makes) without
    // waiting, kept only when it is a regular file: a blocking descriptor, -1
    // with errno, or kNotRegular. For a caller that looked at the entry itself.
    static int open(const std::string& path, int flags, mode_t mode = 0);
};

} // namespace platform::filesystem
