/*
 * Builds a Settings object from the defaults, the settings file, the environment and the command
 * line, each source overwriting the ones before it. load() works in two passes: a probe that
 * ignores the file finds the storage folder, then a fresh object takes the sources in order. File
 * values go through the setters of fileKeys(); variables go through applyEnvironment(), which
 * records an error for load() or parse() to return. The helpers at the top hold the checks that
 * the sources share. setCurrent() places a finished object in process-wide state, which current()
 * reads.
 */
#include "platform/system/Settings.h"
#include "platform/net/isLoopbackHost.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>

namespace platform::system {

namespace {

Settings& currentSettings() {
    // Built on the first call from the defaults and the environment, so current() has something to
    // return even before setCurrent() has run.
    static Settings settings = Settings::fromEnvironment([](const char* name) { return std::getenv(name); });
    return settings;
}

// Only an absolute XDG_DATA_HOME counts; a relative one is passed over for HOME. HOME=/home/u
// gives /home/u/.local/share/physicslab. With neither, the folder is relative to the working
// directory.
std::string defaultStorage(const Settings::Environment& env) {
    const char* xdg = env("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/physicslab";
    const char* home = env("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/physicslab";
    return "physicslab-data";
}

// Whole seconds from 1 to 600; anything else gives nothing.
std::optional<int> timeoutSeconds(std::string_view text) {
    int n = 0;
    // from_chars skips no spaces and takes no plus sign, and `end` must reach the end of the text:
    // "20s" stops after the 0 and is refused. A number too large for int sets ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > 600) return std::nullopt;
    return n;
}

std::string badTimeout(std::string_view source, std::string_view value) {
    return std::string(source) + " needs whole seconds from 1 to 600, not " + SettingsFile::quote(value);
}

std::string unknownLanguage(std::string_view source, std::string_view value) {
    return std::string(source) + ": unknown language " + SettingsFile::quote(value) + " (use zh_CN or en_US)";
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Why `url` cannot be the account server's address, or nothing. Credentials go
// there, so only https, or plain http to this machine, is taken.
std::optional<std::string> serverProblem(std::string_view url) {
    // Refuses control characters, the space and DEL. The cast matters where char is signed: bytes
    // from 0x80 up would otherwise compare as negative and be refused too.
    auto visible = [](char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7F; };
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || !std::all_of(url.begin(), url.end(), visible))
        return std::string("is not a web address (https://host[:port][/path])");
    const std::string scheme = lower(url.substr(0, schemeEnd));
    // The message further down repeats the scheme unquoted, so it must be short and made of these
    // plain characters before it gets there.
    if (scheme.empty() || scheme.size() > 20 || !std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        }))
        return std::string("is not a web address (https://host[:port][/path])");
    if (scheme != "https" && scheme != "http")
        return "uses " + scheme + ": only https is taken (or http to this machine)";
    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The split below expects the authority to begin with the host, which an '@' would put after
    // the user name.
    if (authority.find('@') != std::string_view::npos)
        return std::string("carries a user name: give only the host");
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 address has colons of its own, so the port is looked for only after the
    // closing bracket. [::1]:8080 gives the host [::1], brackets kept, and the port :8080.
    if (host.starts_with("[")) {
        size_t close = host.find(']');
        if (close == std::string_view::npos) return std::string("has an unclosed [ in its host");
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && port.front() != ':') return std::string("has something after its host's ]");
    } else if (size_t colon = host.find(':'); colon != std::string_view::npos) {
        // The port keeps its colon, so an empty `port` means that none was given, while a bare ":"
        // fails below for want of digits. An unbracketed ::1 is split at its first colon and is
        // refused as naming no host.
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    if (host.empty() || host == "[]") return std::string("names no host");
    if (!port.empty()) {
        int n = 0;
        std::string_view digits = port.substr(1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 65535)
            return std::string("has a port that is not a number from 1 to 65535");
    }
    // The port has been cut off by now, so the loopback test sees the host alone.
    if (scheme == "http" && !platform::net::isLoopbackHost(host))
        return std::string("uses plain http to another machine: use https (plain http only to this machine)");
    return std::nullopt;
}

// Names the source in front of the problem. The file's setter calls serverProblem() directly,
// because SettingsFile::apply() puts the path and line number there instead.
std::optional<std::string> badServer(std::string_view source, std::string_view url) {
    if (auto problem = serverProblem(url))
        return std::string(source) + ": the account server " + SettingsFile::quote(url) + " " + *problem;
    return std::nullopt;
}

} // namespace

bool Settings::isKnownLanguage(std::string_view lang) {
    return lang == "zh_CN" || lang == "en_US";
}

Settings Settings::fromEnvironment(const Environment& env) {
    Settings s;
    s.storage = defaultStorage(env);
    s.applyEnvironment(env);
    return s;
}

// An empty variable counts as unset. Errors go to mEnvironmentError, and a later one does not
// replace an earlier one, so the order of the checks decides which is reported.
void Settings::applyEnvironment(const Environment& env) {
    if (const char* value = env("PHYSICSLAB_LANG"); value && value[0]) {
        if (isKnownLanguage(value))
            lang = value;
        else
            mEnvironmentError = unknownLanguage("PHYSICSLAB_LANG", value);
    }
    if (const char* value = env("PHYSICSLAB_SERVER"); value && value[0]) {
        server = value;
        if (auto error = badServer("PHYSICSLAB_SERVER", value); error && !mEnvironmentError)
            mEnvironmentError = error;
    }
    if (const char* value = env("PHYSICSLAB_STORAGE"); value && value[0]) storage = value;
    if (const char* timeout = env("PHYSICSLAB_ACCOUNT_TIMEOUT"); timeout && timeout[0]) {
        // Seconds outside, milliseconds inside: "20" is stored as 20000, and the upper limit of
        // 600 gives 600000, well within int.
        if (auto seconds = timeoutSeconds(timeout))
            accountTimeout = *seconds * 1000;
        else if (!mEnvironmentError)
            mEnvironmentError = badTimeout("PHYSICSLAB_ACCOUNT_TIMEOUT", timeout);
    }
    // Each pair ties a variable to the member it fills, so a new address needs only a new row. An
    // unset or empty variable leaves its member as it was.
    const std::pair<const char*, std::string Settings::*> addresses[] = {
        {"PHYSICSLAB_FORUM_HOST", &Settings::forumHost},
        {"PHYSICSLAB_WEB_HOST", &Settings::webHost},
        {"PHYSICSLAB_UPDATE_HOST", &Settings::updateHost},
        {"PHYSICSLAB_QZONE_PAGE", &Settings::qzonePage},
        {"PHYSICSLAB_WEIBO_PAGE", &Settings::weiboPage},
        {"PHYSICSLAB_FACEBOOK_PAGE", &Settings::facebookPage},
        {"PHYSICSLAB_TWITTER_PAGE", &Settings::twitterPage},
        {"PHYSICSLAB_INFO_EMAIL", &Settings::infoEmail},
    };
    for (auto& [name, member] : addresses)
        if (const char* value = env(name); value && value[0]) this->*member = value;
}

// The setters capture `this`, so the list must be used while this object is alive and before it is
// moved from. load() finishes with the list before it moves the object out.
std::vector<SettingsFile::Key> Settings::fileKeys() {
    return {
        {"lang",
         [this](std::string_view value) -> std::optional<std::string> {
             if (!isKnownLanguage(value)) return unknownLanguage("lang", value);
             lang = value;
             return std::nullopt;
         }},
        {"server",
         [this](std::string_view value) -> std::optional<std::string> {
             if (auto error = serverProblem(value))
                 return "the account server " + SettingsFile::quote(value) + " " + *error;
             server = value;
             return std::nullopt;
         }},
        // Named here only to say why it is refused: the file is found through it.
        {"storage",
         [](std::string_view) -> std::optional<std::string> {
             return std::string("storage cannot be set in the settings file, which lives in it; use "
                                "--storage or PHYSICSLAB_STORAGE");
         }},
    };
}

std::optional<Settings::LoadError> Settings::load(const Environment& env, std::span<const std::string> args,
                                                  Settings& out, const FileReader& read) {
    // A first pass over the higher sources finds the storage folder.
    Settings probe = fromEnvironment(env);
    // Tested ahead of parse(), which would return the same text, so that a bad variable is not
    // marked as a command-line mistake.
    if (probe.mEnvironmentError) return LoadError{*probe.mEnvironmentError};
    if (auto error = probe.parse(args)) return LoadError{*error, true};
    // Returns before the file is touched, so --help works even when the settings file is broken.
    if (probe.help) {
        out = std::move(probe);
        return std::nullopt;
    }
    // /data and /data/ lead to the same file: a slash is added only where one is lacking.
    std::string path = probe.storage;
    if (!path.empty() && path.back() != '/') path += '/';
    path += SettingsFile::NAME;
    SettingsFile::Contents contents = read(path);
    if (contents.error) return LoadError{*contents.error};

    // The probe cannot be reused: file values applied now would overwrite its environment and
    // command-line values, and a second parse() would append the plain arguments again.
    Settings s;
    s.storage = defaultStorage(env);
    // A file that does not exist is no error; the defaults simply stand.
    if (contents.found) {
        auto keys = s.fileKeys();
        if (auto error = SettingsFile::apply(contents.text, path, keys)) return LoadError{*error};
    }
    // The order of these calls is the precedence. With lang = en_US in the file and
    // PHYSICSLAB_LANG=zh_CN, the result is zh_CN unless --lang says otherwise.
    s.applyEnvironment(env);
    if (auto error = s.parse(args)) return LoadError{*error, true};
    // Assigned only on success, so an error leaves the caller's object untouched.
    out = std::move(s);
    return std::nullopt;
}

// Goes through the arguments once, left to right, so a repeated option keeps its last value. It
// stops at the first error with the earlier options already applied; load() drops the object in
// that case.
std::optional<std::string> Settings::parse(std::span<const std::string> args) {
    if (mEnvironmentError) return mEnvironmentError;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" are plain arguments, and so is everything after "--".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            arguments.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only long options are split, at the first '='; later ones stay in the value.
        // --lang=en_US becomes --lang and en_US, while -h=x stays whole and is reported as
        // unknown.
        if (auto eq = arg.find('='); eq != std::string::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        auto flag = [&]() -> std::optional<std::string> {
            if (inlineValue) return name + " takes no value";
            return std::nullopt;
        };
        // Takes the inline value or else the next argument, moving the loop's own `i` past it so
        // that it is not read again as an option. A next argument with a leading dash is taken
        // too: in "--storage --trace" the folder is "--trace".
        auto value = [&](std::string& out) -> std::optional<std::string> {
            if (inlineValue)
                out = *inlineValue;
            else if (i + 1 < args.size())
                out = args[++i];
            else
                return name + " needs a value";
            if (out.empty()) return name + " needs a value";
            return std::nullopt;
        };
        std::optional<std::string> error;
        if (name == "--help" || name == "-h") {
            error = flag();
            help = true;
        } else if (name == "--trace") {
            error = flag();
            trace = true;
        } else if (name == "--headless") {
            error = flag();
            headless = true;
        } else if (name == "--lang") {
            std::string v;
            error = value(v);
            if (!error && !isKnownLanguage(v)) error = unknownLanguage("--lang", v);
            if (!error) lang = v;
        } else if (name == "--server") {
            error = value(server);
            if (!error) error = badServer("--server", server);
        } else if (name == "--account-timeout") {
            std::string v;
            error = value(v);
            if (!error) {
                if (auto seconds = timeoutSeconds(v))
                    accountTimeout = *seconds * 1000;
                else
                    error = badTimeout("--account-timeout", v);
            }
        } else if (name == "--storage") {
            error = value(storage);
        } else if (name == "--screenshot") {
            error = value(screenshot);
        } else if (name == "--frames") {
            std::string v;
            error = value(v);
            if (!error) {
                int n = 0;
                // A number beyond int makes from_chars fail, hence the limit in the message. 0 is
                // refused because `frames` uses it for running without a limit.
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                if (ec != std::errc() || end != v.data() + v.size() || n < 1)
                    error = "--frames needs a whole number from 1 to " +
                            std::to_string(std::numeric_limits<int>::max()) + ", not " +
                            SettingsFile::quote(v);
                else
                    frames = n;
            }
        } else {
            error = "unknown option " + name;
        }
        if (error) return error;
    }
    // Waits until the loop is over because the two options may come in either order.
    if (!help && !screenshot.empty() && frames == 0)
        return std::string("--screenshot needs --frames N (the frame to capture)");
    return std::nullopt;
}

// The defaults shown here are written out by hand: a change to lang, accountTimeout or
// defaultStorage() must be repeated in this text.
std::string Settings::usage(std::string_view program) {
    std::string p(program);
    return "Usage: " + p +
           " [OPTIONS] [ARGUMENTS...]\n"
           "\n"
           "Options:\n"
           "  --lang zh_CN|en_US   language of the interface (default zh_CN; env PHYSICSLAB_LANG)\n"
           "  --server URL         base address of the account server (env PHYSICSLAB_SERVER;\n"
           "                       https, or http to this machine; no default)\n"
           "  --account-timeout S  seconds an account request may take (default 20;\n"
           "                       env PHYSICSLAB_ACCOUNT_TIMEOUT)\n"
           "  --storage DIR        application storage directory (env PHYSICSLAB_STORAGE;\n"
           "                       default $XDG_DATA_HOME/physicslab or ~/.local/share/physicslab)\n"
           "  --headless           run off screen, with no window shown\n"
           "  --frames N           run N frames, then exit\n"
           "  --screenshot PATH    after the last frame, write what the window shows as PNG\n"
           "  --trace              print developer traces on standard output\n"
           "                       (also env PHYSICSLAB_TRACE=1)\n"
           "  --help               show this text\n"
           "\n"
           "Other arguments are passed to the application.\n"
           "\n"
           "The file \"settings\" in the storage directory may hold \"key = value\" lines\n"
           "(lang, server) below the environment and the command line; # starts a comment.\n";
}

const Settings& Settings::current() {
    return currentSettings();
}

void Settings::setCurrent(Settings settings) {
    // Assigns into the one static object, so references from current() stay valid and show the new
    // values, but pointers into its old strings do not. No lock is taken, so this belongs before
    // the start of threads that read the settings.
    currentSettings() = std::move(settings);
}

} // namespace platform::system
