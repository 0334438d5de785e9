/*
 * Reads the settings file and feeds its "key = value" lines to setters supplied by the caller.
 * read() returns the whole text, an error, or neither when there is no file; apply() then goes
 * through the text line by line and stops at the first bad one. Messages show outside text through
 * quote(), which shortens it and escapes what a terminal could misread.
 */
#include "platform/system/SettingsFile.h"

#include "platform/filesystem/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::system {

namespace {

std::string_view trim(std::string_view s) {
    // '\r' is in the set so that lines ending in CRLF lose it.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// The length of the well-formed UTF-8 character that `s` starts with, or 0:
// no overlong forms, surrogates or code points past U+10FFFF.
size_t utf8Length(std::string_view s) {
    // Past the end this gives 0, which is never a continuation byte, so a character cut short
    // fails without a length check.
    auto byte = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return byte(k) >= lo && byte(k) <= hi;
    };
    // Some lead bytes narrow the second one: it starts at A0 after E0 and at 90 after F0, which
    // bars overlong forms, and ends at 9F after ED for surrogates and at 8F after F4 for the upper
    // limit. The ED test must stay ahead of the E1 to EF range, which would accept it.
    const unsigned b0 = byte(0);
    if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
    if (b0 == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if (b0 == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (b0 >= 0xE1 && b0 <= 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (b0 == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b0 >= 0xF1 && b0 <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b0 == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

} // namespace

SettingsFile::Contents SettingsFile::read(const std::string& path) {
    Contents contents;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A storage path that is not a folder is the start-up checks' to report.
        if (errno == ENOENT || errno == ENOTDIR) return contents;
        contents.error = path + ": " + std::strerror(errno);
        return contents;
    }
    // Set ahead of the checks below, so a file that exists but cannot be used has both `found` and
    // an error.
    contents.found = true;
    if (S_ISDIR(info.st_mode)) {
        contents.error = path + ": is a folder, not a settings file";
        return contents;
    }
    int fd = filesystem::RegularFile::openForReading(path);
    if (fd == filesystem::RegularFile::kNotRegular) {
        contents.error = path + ": is not a regular file";
        return contents;
    }
    if (fd < 0) {
        contents.error = path + ": " + std::strerror(errno);
        return contents;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        // A short read is normal and the loop goes on; only 0 means the end of the file. EINTR is
        // a signal's interruption, not a failure.
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            contents.error = path + ": cannot be read";
            return contents;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    contents.text = std::move(text);
    return contents;
}

std::string SettingsFile::quote(std::string_view text) {
    // Counts bytes of the input; escapes can make the result longer.
    constexpr size_t kMost = 80;
    size_t end = text.size();
    if (end > kMost) {
        // The first byte left out must start a character, not continue one.
        end = kMost;
        // If the last two of 81 bytes form one character, text[80] continues it, so end drops to
        // 79 and the whole character is left out.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
    }
    std::string out = "\"";
    auto escape = [&out](unsigned char c) {
        static const char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    const std::string_view shown = text.substr(0, end);
    for (size_t i = 0; i < shown.size();) {
        auto c = static_cast<unsigned char>(shown[i]);
        if (c >= 0x80) {
            // A terminal would read stray bytes as it pleased: only whole,
            // well-formed characters go out as they are.
            if (size_t length = utf8Length(shown.substr(i))) {
                out += shown.substr(i, length);
                i += length;
            } else {
                escape(c);
                ++i;
            }
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else {
            // Doubling a literal backslash keeps it distinct from the \x escapes.
            if (c == '"' || c == '\\') out += '\\';
            out += static_cast<char>(c);
        }
        ++i;
    }
    if (end < text.size()) out += "...";
    return out + "\"";
}

std::optional<std::string> SettingsFile::apply(std::string_view text, std::string_view path,
                                               std::span<const Key> keys) {
    // Editors on some systems start a UTF-8 file with a byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        // Counted before blank lines and comments are skipped, so messages give the line an editor
        // shows.
        ++number;
        size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        auto fail = [&](const std::string& reason) {
            return std::string(path) + ":" + std::to_string(number) + ": " + reason;
        };
        if (line.empty() || line.front() == '#') continue;
        // The first '=' splits, so a value may contain more of them. A '#' later in the line
        // belongs to the value.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail("expected \"key = value\", not " + quote(line));
        std::string_view name = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        if (name.empty()) return fail("a key is missing before \"=\"");
        auto key = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return k.name == name; });
        if (key == keys.end()) return fail("unknown key " + quote(name));
        if (value.empty()) return fail(std::string(name) + " needs a value");
        // Lines above a bad one have already taken effect by the time the error returns.
        if (auto error = key->apply(value)) return fail(*error);
    }
    return std::nullopt;
}

} // namespace platform::system
