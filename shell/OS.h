#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The operating-system key that selects platform paths. Never instantiated.
class OS {
  public:
    OS() = delete;

    static constexpr const char* IOS = "ISO";
    static constexpr const char* ANDROID = "android";
    static constexpr const char* MAC = "mac";
    static constexpr const char* WINDOWS = "windows";
    static constexpr const char* WINDOWS8 = "windows8";
    // A desktop key: wherever the paths test for "windows" or "mac" this one goes
    // the desktop way, and it never takes a mobile-only path.
    static constexpr const char* LINUX = "linux";

    // The key of the runtime's system description, kept once found; nothing
    // (and a new search next time) when the description names no known system.
    static std::optional<std::string> osType();

    // Tests only: the key osType gives from now on; nothing makes the next call
    // search the runtime's description again.
    static void setOsTypeForTests(std::optional<std::string> key) { type = std::move(key); }

    // The key of one description text, without caching.
    static std::optional<std::string> keyOf(std::string_view description);

  private:
    static inline std::optional<std::string> type;
};

} // namespace shell
