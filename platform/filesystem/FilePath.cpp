/*
 * Handles paths purely as text, so links are not followed and nothing need exist. The parent, name
 * and containment helpers only search for slashes or compare prefixes, so they count on paths
 * already in normalised form. Joining ends in normalisation, and scratch names are put together
 * from the parent and name helpers.
 */
#include "platform/filesystem/FilePath.h"

#include "platform/utils/PercentEncoding.h"

#include <cstdio>
#include <random>
#include <vector>

namespace platform::filesystem {

namespace {
bool isSafe(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // "%" is left out so that a literal one is escaped and survives decoding; "/" is in, so
    // separators stay.
    return std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}
} // namespace

std::string FilePath::normalise(std::string_view path) {
    // Segments form a stack: "/a/b/../c/" pushes a and b, pops b, pushes c and gives "/a/c".
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < path.size()) {
        size_t end = path.find('/', i);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(i, end - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = end + 1;
    }
    std::string out;
    for (auto part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

std::string FilePath::join(std::string_view base, std::string_view relative) {
    std::string joined(base);
    joined += '/';
    joined += relative;
    return normalise(joined);
}

std::string FilePath::parent(std::string_view path) {
    if (path.empty() || path == "/") return "";
    size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string_view::npos ? "/" : std::string(path.substr(0, slash));
}

std::string_view FilePath::name(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool FilePath::isWithin(std::string_view path, std::string_view ancestor) {
    // The root ends in its own slash, so the boundary test below would refuse "/a".
    if (ancestor == "/") return !path.empty() && path[0] == '/';
    // Without the boundary test "/ab" would count as inside "/a".
    return path.starts_with(ancestor) && (path.size() == ancestor.size() || path[ancestor.size()] == '/');
}

// FileStream finds dead scratch files by this exact layout, the 200-byte cut included, so change
// both together.
std::string FilePath::scratchSibling(std::string_view path, std::string_view tag) {
    static std::mt19937 random{std::random_device{}()};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%08x", static_cast<unsigned>(random()));
    std::string out = parent(path);
    if (out != "/") out += '/';
    out += '.';
    // Room for the tag and suffix within the system's 255-byte name limit.
    out += name(path).substr(0, 200);
    out += '.';
    out += tag;
    out += suffix;
    return out;
}

std::string FilePath::encode(std::string_view path) {
    return utils::PercentEncoding::encode(path, isSafe);
}

std::string FilePath::decode(std::string_view text) {
    return utils::PercentEncoding::decode(text);
}

} // namespace platform::filesystem
