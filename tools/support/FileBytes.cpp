#include "tools/support/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace tools::support {

std::optional<std::vector<uint8_t>> FileBytes::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> FileBytes::readText(const std::string& path) {
    auto bytes = read(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileBytes::write(const std::string& path, std::span<const uint8_t> bytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    const fs::path aside = target.string() + ".part" + std::to_string(getpid());
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
