#pragma once

#include "platform/system/SettingsFile.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

// What the program was asked to do, from (lowest to highest precedence) the
// defaults, the settings file in the storage folder, the environment and the
// command line.
class Settings {
  public:
    // Looks a variable up; returns null when it is not set.
    using Environment = std::function<const char*(const char*)>;

    std::string lang = "zh_CN";
    // The account server's base address (scheme and host). There is no built-in
    // one: until it is set every account request fails at once.
    std::string server;
    // Milliseconds an account request may take, connecting included.
    int accountTimeout = 20'000;
    // The maker's web addresses, empty unless set (environment only): the forum
    // and web hosts and the development update server (scheme and host), the
    // maker's pages on four social networks, and the contact e-mail address.
    std::string forumHost;
    std::string webHost;
    std::string updateHost;
    std::string qzonePage;
    std::string weiboPage;
    std::string facebookPage;
    std::string twitterPage;
    std::string infoEmail;
    std::string storage;
    bool headless = false;
    // Frames to run before exiting; 0 runs until the application exits.
    int frames = 0;
    std::string screenshot;
    bool help = false;
    // Developer traces on standard output (also PHYSICSLAB_TRACE=1).
    bool trace = false;
    // Arguments that are not options, handed to the application's "invoke".
    std::vector<std::string> arguments;

    // Reads a file's text given its path.
    using FileReader = std::function<SettingsFile::Contents(const std::string& path)>;

    // Why the settings could not be loaded. Only a mistake on the command line
    // is worth pointing the user at --help for; the file and the environment
    // are fixed where they are kept.
    struct LoadError {
        std::string message;
        bool fromCommandLine = false;
    };

    // Every source in order of precedence. The storage folder, and so the file
    // that is read, comes from the defaults, the environment and the command
    // line alone: the file cannot move the folder it lives in. Returns the error
    // (a bad file line names the file and the line), or nothing.
    static std::optional<LoadError> load(const Environment& env, std::span<const std::string> args,
                                         Settings& out, const FileReader& read = SettingsFile::read);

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
    // The keys the settings file accepts, applied to this object.
    std::vector<SettingsFile::Key> fileKeys();
    void applyEnvironment(const Environment& env);

    std::optional<std::string> mEnvironmentError;
};

} // namespace platform::system
