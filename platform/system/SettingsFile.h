#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::system {

// The settings file in the storage folder: `key = value` lines, blank lines and
// lines starting with `#` ignored. The reader knows no key itself: the settings
// hand it their table, so a new setting is one more row there.
class SettingsFile {
  public:
    // One accepted key. `apply` takes the trimmed value and returns why it is
    // not acceptable, or nothing once it has taken it.
    struct Key {
        std::string_view name;
        std::function<std::optional<std::string>(std::string_view value)> apply;
    };

    // What reading the file gave: no file is not an error, an unreadable one is.
    struct Contents {
        bool found = false;
        std::string text;
        std::optional<std::string> error;
    };

    // The file's name inside the storage folder.
    static constexpr std::string_view NAME = "settings";

    static Contents read(const std::string& path);

    // Applies `text` line by line. On the first bad line, returns
    // "<path>:<line>: <reason>" and applies nothing after it. A key given
    // twice keeps its last value.
    // `text` in double quotes for a one-line message: control bytes, bytes that
    // are not well-formed UTF-8, quotes and backslashes escaped, cut after about 80 bytes (never inside a
    // UTF-8 character) with "..." marking the cut, so a hostile line cannot flood or drive the terminal.
    static std::string quote(std::string_view text);

    static std::optional<std::string> apply(std::string_view text, std::string_view path,
                                            std::span<const Key> keys);
};

} // namespace platform::system
