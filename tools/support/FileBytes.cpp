/*
 * Reads gather a file in blocks of 64 KiB until the end; writes go to a side file that is then
 * renamed over the target. The text variants only convert to and from bytes, so line endings and
 * encoding pass through unchanged.
 */
#include "tools/support/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tools::support {

std::optional<std::vector<uint8_t>> FileBytes::read(const std::string& path, std::string* why) {
    // Plain system calls: a folder opens but fails on the first read, and the
    // reason is wanted in the tools' one-line errors.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // errno is turned into text before close, which could overwrite it.
    auto fail = [&] {
        if (why) *why = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    };
    if (fd < 0) return fail();
    std::vector<uint8_t> bytes;
    uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail();
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> FileBytes::readText(const std::string& path, std::string* why) {
    auto bytes = read(path, why);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileBytes::write(const std::string& path, std::span<const uint8_t> bytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    // The side file sits in the target's own folder, so the rename stays within one file system.
    // The process id keeps two tools writing the same target apart.
    const fs::path aside = target.string() + ".part" + std::to_string(getpid());
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last buffered bytes, so a full disk can show up only here; the
        // stream is tested afterwards for that reason.
        out.close();
        if (!out) {
            fs::remove(aside, error);
            return false;
        }
    }
    fs::rename(aside, target, error);
    if (error) {
        fs::remove(aside, error);
        return false;
    }
    return true;
}

bool FileBytes::writeText(const std::string& path, const std::string& text) {
    return write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace tools::support
