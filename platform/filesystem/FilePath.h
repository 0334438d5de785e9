#pragma once

#include <string>
#include <string_view>

namespace platform::filesystem {

// Text operations on absolute native paths and on the paths inside file
// addresses. Nothing here touches the disk.
class FilePath {
  public:
    // Removes ".", "..", doubled and trailing slashes; ".." at the root stays at
    // the root. `path` must be absolute.
    static std::string normalise(std::string_view path);
    // `relative` resolved against the absolute `base`, normalised.
    static std::string join(std::string_view base, std::string_view relative);
    // The folder that holds `path` ("/" for the root's children, "" for the root).
    static std::string parent(std::string_view path);
    // The last segment ("" for the root).
    static std::string_view name(std::string_view path);
    // Whether `path` is `ancestor` itself or lies below it.
    static bool isWithin(std::string_view path, std::string_view ancestor);
    // A hidden name beside `path` for work in progress ("/d/.a.txt.copy-3f9c2e1a"),
    // random so that names made at the same time do not meet.
    static std::string scratchSibling(std::string_view path, std::string_view tag);

    // A path as it appears in a file address: bytes outside the safe set become
    // %-escapes (UTF-8 bytes, so "a b/中" gives "a%20b/%E4%B8%AD").
    static std::string encode(std::string_view path);
    // The reverse: each well-formed "%XX" becomes that byte.
    static std::string decode(std::string_view text);
};

} // namespace platform::filesystem
