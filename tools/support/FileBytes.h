#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tools::support {

// Whole-file reads and writes for the asset tools.
class FileBytes {
  public:
    // Nothing, with the system's reason in `why` when given, for a path that
    // cannot be read (missing, a folder, no permission).
    static std::optional<std::vector<uint8_t>> read(const std::string& path, std::string* why = nullptr);
    static std::optional<std::string> readText(const std::string& path, std::string* why = nullptr);
    // Writes beside the target and renames, so an interrupted build never leaves
    // a half-written output that looks up to date. Creates missing folders.
    static bool write(const std::string& path, std::span<const uint8_t> bytes);
    static bool writeText(const std::string& path, const std::string& text);
};

} // namespace tools::support
