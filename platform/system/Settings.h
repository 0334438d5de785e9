#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

// What the program was asked to do, from (lowest to highest precedence) the
// defaults, the environment and the command line.
//
// FIXME: a settings file in the storage directory is meant to sit between the
// defaults and the environment; nothing reads one yet.
class Settings {
  public:
    // Looks a variable up; returns null when it is not set.
    using Environment = std::function<const char*(const char*)>;

    std::string lang = "zh_CN";
    std::string server;
    std::string storage;
    bool headless = false;
    // Frames to run before exiting; 0 runs until the application exits.
    int frames = 0;
    std::string screenshot;
    bool help = false;
    // Arguments that are not options, handed to the application's "invoke".
    std::vector<std::string> arguments;

    // Defaults with the environment applied. An invalid variable is an error too,
    // reported by parse() so that both sources fail the same way.
    static Settings fromEnvironment(const Environment& env);

    // Applies command-line arguments (without the program name). Returns the
    // error text, or nothing when the arguments are good.
    std::optional<std::string> parse(std::span<const std::string> args);

    // The --help text.
    static std::string usage(std::string_view program);

    static bool isKnownLanguage(std::string_view lang);

    // The settings in force for this process (set once by main()).
    static const Settings& current();
    static void setCurrent(Settings settings);

  private:
    std::optional<std::string> mEnvironmentError;
};

} // namespace platform::system
