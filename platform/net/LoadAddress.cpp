#include "platform/net/LoadAddress.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

namespace platform::net {

namespace {
std::optional<std::string> gBundleDirectory;

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The scheme of an absolute address ("http" of "http://x"), or empty for a
// relative one.
std::string schemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = url[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return lower(url.substr(0, colon));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int hi, lo;
        if (text[i] == '%' && i + 2 < text.size() && (hi = hexDigit(text[i + 1])) >= 0 &&
            (lo = hexDigit(text[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// `path` below `root`, with "." and ".." applied; ".." never climbs above `root`.
std::string below(const std::string& root, std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = std::min(path.find('/', start), path.size());
        std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out = root == "/" ? "" : root;
    for (auto p : parts)
        (out += '/') += p;
    return out.empty() ? "/" : out;
}

// The path of an address after its scheme: "//host/p" (host empty or
// "localhost") or "/p"; nothing for another host.
std::optional<std::string> addressPath(std::string_view rest) {
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        size_t slash = std::min(rest.find('/'), rest.size());
        std::string_view host = rest.substr(0, slash);
        if (!host.empty() && lower(host) != "localhost")
            return std::nullopt;
        rest = rest.substr(slash);
    }
    size_t end = std::min(rest.find_first_of("?#"), rest.size());
    return percentDecode(rest.substr(0, end));
}

std::string defaultBundleDirectory() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (auto d = dir; !d.empty(); d = d.parent_path()) {
        if (std::filesystem::is_directory(d / "bundle", ec))
            return (d / "bundle").string();
        if (d == d.root_path())
            break;
    }
    return (dir / "bundle").string();
}
} // namespace

LoadAddress LoadAddress::resolve(std::string_view url) {
    std::string scheme = schemeOf(url);
    if (scheme == "http" || scheme == "https")
        return {Kind::Web, std::string(url)};
    std::optional<std::string> path;
    if (scheme.empty())
        path = addressPath("/" + std::string(url));
    else if (scheme == "app" || scheme == "file")
        path = addressPath(url.substr(scheme.size() + 1));
    if (!path)
        return {Kind::Refused, {}};
    return {Kind::Local, below(scheme == "file" ? std::string("/") : bundleDirectory(), *path)};
}

std::string LoadAddress::forDisplay(std::string_view url) {
    std::string_view kept = url.substr(0, std::min(url.find_first_of("?#"), url.size()));
    size_t authority = kept.find("://");
    if (authority == std::string_view::npos)
        return std::string(kept);
    size_t hostStart = authority + 3;
    size_t pathStart = std::min(kept.find('/', hostStart), kept.size());
    size_t at = kept.substr(0, pathStart).rfind('@');
    if (at == std::string_view::npos || at < hostStart)
        return std::string(kept);
    return std::string(kept.substr(0, hostStart)) + std::string(kept.substr(at + 1));
}

std::string LoadAddress::bundleDirectory() {
    if (!gBundleDirectory)
        gBundleDirectory = defaultBundleDirectory();
    return *gBundleDirectory;
}

void LoadAddress::setBundleDirectory(std::string nativePath) {
    gBundleDirectory = std::move(nativePath);
}

} // namespace platform::net
