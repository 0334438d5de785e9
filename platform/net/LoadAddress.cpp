/*
 * Sorts the address of a load into web, local file or refused, and shortens addresses for error
 * texts. Web addresses pass through unchanged; what has no scheme or a file-like one goes to
 * File::fromAddress, whose empty answer also means refused.
 */
#include "platform/net/LoadAddress.h"

#include "platform/filesystem/File.h"

#include <algorithm>
#include <cctype>

namespace platform::net {

namespace {
// The scheme of an absolute address in lower case ("http" of "HTTP://x"), or
// empty for a relative one.
std::string schemeOf(std::string_view url) {
    size_t colon = url.find(':');
    // A colon at index 0 or 1 makes no scheme, so "C:/a.png" counts as relative.
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = url[i];
        // Such a character puts the colon inside a path: "a/b:c" is relative.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}
} // namespace

LoadAddress LoadAddress::resolve(std::string_view url) {
    std::string scheme = schemeOf(url);
    if (scheme == "http" || scheme == "https") return {Kind::Web, std::string(url)};
    if (!scheme.empty() && scheme != "app" && scheme != "app-storage" && scheme != "file")
        return {Kind::Refused, {}};
    // A query or fragment is no part of a file's name.
    auto file = filesystem::File::fromAddress(url.substr(0, std::min(url.find_first_of("?#"), url.size())));
    if (!file) return {Kind::Refused, {}};
    return {Kind::Local, file->nativePath()};
}

std::string LoadAddress::forDisplay(std::string_view url) {
    std::string_view kept = url.substr(0, std::min(url.find_first_of("?#"), url.size()));
    size_t authority = kept.find("://");
    if (authority == std::string_view::npos) return std::string(kept);
    size_t hostStart = authority + 3;
    size_t pathStart = std::min(kept.find('/', hostStart), kept.size());
    size_t at = kept.substr(0, pathStart).rfind('@');
    if (at == std::string_view::npos || at < hostStart) return std::string(kept);
    return std::string(kept.substr(0, hostStart)) + std::string(kept.substr(at + 1));
}

} // namespace platform::net
