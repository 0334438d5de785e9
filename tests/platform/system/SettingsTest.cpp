/*
 * Checks how settings are put together from defaults, a settings file, the environment and the
 * command line, each later source overriding the earlier ones. A table of cases runs
 * fromEnvironment() and then parse(), comparing either every listed field or the error text. The
 * later tests go through Settings::load() by way of a helper that supplies the environment and the
 * file from memory and notes which paths were asked for. Together they also fix the order of work:
 * the command line is understood first, then the file is located and read, and its lines are
 * checked even when another source overrides them.
 */
#include "platform/system/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using platform::system::Settings;
using testing::HasSubstr;

namespace {

// One table row: args and env go in, the remaining fields are what should come out. Their initial
// values are the expected defaults, so a row names just what differs. Designated initializers must
// follow the order of declaration, which matters when a field is added.
struct SettingsCase {
    const char* name;
    std::vector<std::string> args{};
    std::map<std::string, std::string> env{};
    // Expected on success.
    std::string lang = "zh_CN";
    std::string server{};
    // Follows from the HOME given to each row, /home/u, when nothing else chooses a folder.
    std::string storage = "/home/u/.local/share/physicslab";
    bool headless = false;
    int frames = 0;
    std::string screenshot{};
    std::vector<std::string> arguments{};
    bool help = false;
    bool trace = false;
    // Held in milliseconds, although the option and the variable are given in seconds.
    int accountTimeout = 20'000;
    // When set: parsing fails with a message containing it.
    std::string error{};
};

// Lets the test framework print a failing row by its name.
std::ostream& operator<<(std::ostream& os, const SettingsCase& c) {
    return os << c.name;
}

class SettingsTable : public testing::TestWithParam<SettingsCase> {};

std::vector<SettingsCase> cases() {
    std::map<std::string, std::string> home{{"HOME", "/home/u"}};
    // Adds HOME to a row's own variables. insert() skips keys that are already there, so a row
    // could still bring its own HOME.
    auto with = [&](std::map<std::string, std::string> extra) {
        extra.insert(home.begin(), home.end());
        return extra;
    };
    std::vector<SettingsCase> v;
    v.push_back({.name = "defaults", .env = home});
    v.push_back(
        {.name = "xdgDataHome", .env = with({{"XDG_DATA_HOME", "/data"}}), .storage = "/data/physicslab"});
    // No storage is named here, so the row expects the default folder: a relative path must have
    // no effect.
    v.push_back({.name = "relativeXdgIsIgnored", .env = with({{"XDG_DATA_HOME", "rel"}})});
    v.push_back({.name = "environment",
                 .env = with({{"PHYSICSLAB_LANG", "en_US"},
                              {"PHYSICSLAB_SERVER", "https://s"},
                              {"PHYSICSLAB_STORAGE", "/st"}}),
                 .lang = "en_US",
                 .server = "https://s",
                 .storage = "/st"});
    // Covers both spellings, "--lang value" and "--storage=value". The expected language is the
    // default zh_CN, which the variable's en_US would have replaced had it won.
    v.push_back({.name = "commandLineBeatsEnvironment",
                 .args = {"--lang", "zh_CN", "--storage=/cli", "--server", "https://c"},
                 .env = with({{"PHYSICSLAB_LANG", "en_US"}, {"PHYSICSLAB_STORAGE", "/st"}}),
                 .server = "https://c",
                 .storage = "/cli"});
    // 5 seconds become 5'000 milliseconds.
    v.push_back({.name = "accountTimeoutFromEnvironment",
                 .env = with({{"PHYSICSLAB_ACCOUNT_TIMEOUT", "5"}}),
                 .accountTimeout = 5'000});
    v.push_back({.name = "accountTimeoutCommandLineWins",
                 .args = {"--account-timeout", "7"},
                 .env = with({{"PHYSICSLAB_ACCOUNT_TIMEOUT", "5"}}),
                 .accountTimeout = 7'000});
    v.push_back({.name = "accountTimeoutZero",
                 .args = {"--account-timeout", "0"},
                 .env = home,
                 .error = "--account-timeout needs whole seconds"});
    // fromEnvironment() returns a Settings and no error, so a bad variable has to come to light in
    // parse(), even with no arguments given.
    v.push_back({.name = "accountTimeoutBadEnv",
                 .env = with({{"PHYSICSLAB_ACCOUNT_TIMEOUT", "2s"}}),
                 .error = "PHYSICSLAB_ACCOUNT_TIMEOUT"});
    v.push_back({.name = "headlessRun",
                 .args = {"--headless", "--frames", "3", "--screenshot", "out.png"},
                 .env = home,
                 .headless = true,
                 .frames = 3,
                 .screenshot = "out.png"});
    // Plain arguments may stand before options. After "--", which is itself dropped, even
    // "--frames" is a plain argument and needs no value.
    v.push_back({.name = "argumentsPassThrough",
                 .args = {"a.lab", "--headless", "--", "--frames"},
                 .env = home,
                 .headless = true,
                 .arguments = {"a.lab", "--frames"}});
    v.push_back({.name = "help", .args = {"--help"}, .env = home, .help = true});
    v.push_back({.name = "trace", .args = {"--trace"}, .env = home, .trace = true});
    v.push_back({.name = "unknownOption", .args = {"--fast"}, .env = home, .error = "unknown option --fast"});
    v.push_back({.name = "badLanguage",
                 .args = {"--lang", "fr_FR"},
                 .env = home,
                 .error = "unknown language \"fr_FR\""});
    v.push_back(
        {.name = "badEnvLanguage", .env = with({{"PHYSICSLAB_LANG", "de"}}), .error = "PHYSICSLAB_LANG"});
    v.push_back(
        {.name = "missingValue", .args = {"--storage"}, .env = home, .error = "--storage needs a value"});
    v.push_back(
        {.name = "emptyValue", .args = {"--server="}, .env = home, .error = "--server needs a value"});
    v.push_back({.name = "framesNotANumber", .args = {"--frames", "3x"}, .env = home, .error = "--frames"});
    v.push_back({.name = "framesZero", .args = {"--frames", "0"}, .env = home, .error = "--frames"});
    // Larger than an int can hold: it must be refused with the range, not wrapped to some other
    // count.
    v.push_back({.name = "framesPastTheRange",
                 .args = {"--frames", "99999999999"},
                 .env = home,
                 .error = "from 1 to 2147483647, not \"99999999999\""});
    // Plain http is accepted for the loopback address, and the text is kept as given, with its
    // port, path and final slash.
    v.push_back({.name = "plainHttpToThisMachine",
                 .args = {"--server", "http://127.0.0.1:8080/base/"},
                 .env = home,
                 .server = "http://127.0.0.1:8080/base/"});
    // The address is checked from every source, with its reason.
    struct BadServer {
        const char* name;
        const char* source;
        const char* value;
        const char* says;
    };
    for (const BadServer& b : {
             BadServer{"serverFtp", "--server", "ftp://x.example", "uses ftp"},
             BadServer{"serverNoUrl", "--server", "not a url at all", "is not a web address"},
             BadServer{"serverPlainHttpElsewhere", "--server", "http://lab.example.org", "uses plain http"},
             BadServer{"serverLoopbackAsOneNumber", "--server", "http://2130706433/", "uses plain http"},
             BadServer{"serverNoHost", "--server", "https://", "names no host"},
             BadServer{"serverBadPort", "--server", "https://h:99999/", "has a port"},
             BadServer{"serverUserName", "--server", "https://user@h/", "carries a user name"},
             BadServer{"serverEnvSpace", "PHYSICSLAB_SERVER", "https://a b", "is not a web address"},
             BadServer{"serverEnvGopher", "PHYSICSLAB_SERVER", "gopher://x", "uses gopher"},
         }) {
        SettingsCase c{.name = b.name, .env = home};
        // Made a std::string so that the text is compared, not the pointers.
        if (std::string(b.source) == "--server")
            c.args = {"--server", b.value};
        else
            c.env = with({{b.source, b.value}});
        c.error = std::string(b.source) + ": the account server \"" + b.value + "\" " + b.says;
        v.push_back(c);
    }
    v.push_back(
        {.name = "flagWithValue", .args = {"--headless=yes"}, .env = home, .error = "takes no value"});
    v.push_back({.name = "screenshotNeedsFrames",
                 .args = {"--screenshot", "x.png"},
                 .env = home,
                 .error = "--screenshot needs --frames"});
    return v;
}

} // namespace

TEST_P(SettingsTable, Parses) {
    const SettingsCase& c = GetParam();
    // Stands in for getenv: null means unset. The pointers lead into the row's own map, which
    // lives through the whole test.
    Settings s = Settings::fromEnvironment([&](const char* name) -> const char* {
        auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    });
    auto error = s.parse(c.args);
    // An error row ends here; its other expected fields still hold defaults and say nothing about
    // a failed parse.
    if (!c.error.empty()) {
        ASSERT_TRUE(error.has_value());
        EXPECT_THAT(*error, HasSubstr(c.error));
        return;
    }
    ASSERT_FALSE(error.has_value()) << *error;
    EXPECT_EQ(s.lang, c.lang);
    EXPECT_EQ(s.server, c.server);
    EXPECT_EQ(s.storage, c.storage);
    EXPECT_EQ(s.headless, c.headless);
    EXPECT_EQ(s.frames, c.frames);
    EXPECT_EQ(s.screenshot, c.screenshot);
    EXPECT_EQ(s.arguments, c.arguments);
    EXPECT_EQ(s.help, c.help);
    EXPECT_EQ(s.trace, c.trace);
    EXPECT_EQ(s.accountTimeout, c.accountTimeout);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsTable, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<SettingsCase>& i) {
                             // The row's name becomes part of the test's name, so it must be
                             // unique and made of letters and digits, without spaces or dashes.
                             return std::string(i.param.name);
                         });

TEST(Settings, MakerAddressesComeFromTheEnvironmentAndAreEmptyOtherwise) {
    std::map<std::string, std::string> env{{"PHYSICSLAB_FORUM_HOST", "https://forum.test"},
                                           {"PHYSICSLAB_INFO_EMAIL", "info@maker.test"}};
    Settings s = Settings::fromEnvironment([&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(s.forumHost, "https://forum.test");
    EXPECT_EQ(s.infoEmail, "info@maker.test");
    // None of these has a variable in the map above, so each must stay empty rather than fall back
    // to an address.
    for (auto* empty :
         {&s.webHost, &s.updateHost, &s.qzonePage, &s.weiboPage, &s.facebookPage, &s.twitterPage})
        EXPECT_EQ(*empty, "");
    EXPECT_EQ(s.server, "") << "no built-in account server";
}

TEST(Settings, UsageListsEveryOption) {
    std::string usage = Settings::usage("physicslab");
    // This list is kept by hand: a new option is checked here once it has been added.
    for (auto option : {"--lang", "--server", "--account-timeout", "--storage", "--headless", "--frames",
                        "--screenshot", "--trace", "--help"})
        EXPECT_THAT(usage, HasSubstr(option));
}

namespace {

// load() with a fixed environment and a settings file held in memory.
struct Loaded {
    // The error's text and origin are copied out of the result of load(), so a test can read both
    // without unwrapping it.
    std::optional<std::string> error;
    bool fromCommandLine = false;
    Settings settings;
    // Each path the loader asked for, in order; empty means that it never tried to read the file.
    std::vector<std::string> readPaths;
};

Loaded load(std::map<std::string, std::string> env, std::vector<std::string> args,
            std::optional<std::string> file) {
    // emplace() leaves a HOME passed in by the test as it is.
    env.emplace("HOME", "/home/u");
    Loaded l;
    // The settings are filled in through a reference, while the return value carries just the
    // error, if there is one.
    auto error = Settings::load(
        [&](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        },
        args, l.settings,
        [&](const std::string& path) {
            l.readPaths.push_back(path);
            platform::system::SettingsFile::Contents c;
            // No value stands for a missing file, which differs from a file that exists and is
            // empty.
            c.found = file.has_value();
            c.text = file.value_or("");
            return c;
        });
    if (error) {
        l.error = error->message;
        l.fromCommandLine = error->fromCommandLine;
    }
    return l;
}

} // namespace

TEST(Settings, FileSitsAboveDefaultsAndBelowEnvironmentAndCommandLine) {
    std::string file = "# mine\nlang = en_US\nserver = https://file\n";
    auto fileOnly = load({}, {}, file);
    ASSERT_FALSE(fileOnly.error) << *fileOnly.error;
    EXPECT_EQ(fileOnly.settings.lang, "en_US");
    EXPECT_EQ(fileOnly.settings.server, "https://file");
    EXPECT_EQ(fileOnly.readPaths, std::vector<std::string>{"/home/u/.local/share/physicslab/settings"});

    // Sources are merged key by key: the variable replaces the server, while the language from the
    // file stays.
    auto env = load({{"PHYSICSLAB_SERVER", "https://env"}}, {}, file);
    EXPECT_EQ(env.settings.lang, "en_US");
    EXPECT_EQ(env.settings.server, "https://env");

    // The file and the variable both say en_US, so zh_CN shows that the command line can also set
    // a value back to its default.
    auto cli = load({{"PHYSICSLAB_LANG", "en_US"}}, {"--lang", "zh_CN", "--server", "https://cli"}, file);
    EXPECT_EQ(cli.settings.lang, "zh_CN");
    EXPECT_EQ(cli.settings.server, "https://cli");

    // A missing file is no error and leaves the defaults in place.
    auto none = load({}, {"x.lab"}, std::nullopt);
    ASSERT_FALSE(none.error);
    EXPECT_EQ(none.settings.lang, "zh_CN");
    EXPECT_EQ(none.settings.arguments, std::vector<std::string>{"x.lab"});
}

TEST(Settings, FileIsReadFromTheStorageFolderItCannotMove) {
    // The folder has to be settled from the environment and the command line before the file can
    // be found. The final slash is not doubled in the file's path, yet storage keeps it as given.
    auto moved = load({{"PHYSICSLAB_STORAGE", "/env"}}, {"--storage", "/cli/"}, "lang = en_US");
    EXPECT_EQ(moved.readPaths, std::vector<std::string>{"/cli/settings"});
    EXPECT_EQ(moved.settings.storage, "/cli/");

    // The file is found through the storage folder, so a line that moves that folder is refused,
    // with its line number.
    auto refused = load({}, {}, "storage = /elsewhere");
    ASSERT_TRUE(refused.error);
    EXPECT_THAT(*refused.error,
                HasSubstr("/home/u/.local/share/physicslab/settings:1: storage cannot be set"));
}

TEST(Settings, BadFileLineIsAnErrorEvenWhenOverridden) {
    // The command line names the language, yet a wrong file is still reported.
    auto l = load({}, {"--lang", "en_US"}, "\nlang = fr_FR");
    ASSERT_TRUE(l.error);
    EXPECT_THAT(*l.error, HasSubstr("settings:2: lang: unknown language \"fr_FR\""));
    EXPECT_FALSE(l.fromCommandLine);
    // A bad variable is not blamed on the command line either.
    auto env = load({{"PHYSICSLAB_LANG", "de"}}, {}, std::nullopt);
    ASSERT_TRUE(env.error);
    EXPECT_FALSE(env.fromCommandLine);
    EXPECT_THAT(*load({}, {}, "speed = 3").error, HasSubstr("settings:1: unknown key \"speed\""));
    EXPECT_THAT(*load({}, {}, "server = not a url at all").error,
                HasSubstr("settings:1: the account server \"not a url at all\" is not a web address"));
}

TEST(Settings, ABadLineIsQuotedSafelyAndShort) {
    struct Case {
        std::string line;
        std::string quoted;
    };
    // A million characters, to show that the message does not grow with the line.
    const std::string longLine(1'000'000, 'x');
    // The quoted text is cut at 80 bytes, between characters. 79 letters and a three-byte
    // character make 82, so the character goes and 79 remain; 77 and the same character make
    // exactly 80, so it stays. Some literals are split in two because a hex escape takes in each
    // hex digit that follows: "\x07" joined to "bell" would swallow the b and the e.
    const Case cases[] = {
        {"\x1b[2J\x07"
         "bell",
         "\"\\x1b[2J\\x07bell\""},
        {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
        {longLine, "\"" + std::string(80, 'x') + "...\""},
        // A character cut in two is left out whole.
        {std::string(79, 'a') + "\xE4\xB8\xAD" + "tail", "\"" + std::string(79, 'a') + "...\""},
        {std::string(77, 'a') + "\xE4\xB8\xAD" + "tail", "\"" + std::string(77, 'a') + "\xE4\xB8\xAD...\""},
        // Bytes that are no UTF-8 reach the terminal escaped like control bytes:
        // a lone continuation, a cut sequence, an overlong form, a surrogate and
        // a byte that never starts one; good characters around them stay.
        {"a\x80"
         "b\xE4\xB8"
         "z\xC0\xAF\xED\xA0\x80\xFF\xE4\xB8\xAD",
         "\"a\\x80b\\xe4\\xb8z\\xc0\\xaf\\xed\\xa0\\x80\\xff\xE4\xB8\xAD\""},
    };
    // None of these lines holds an "=", so they all fail for the same reason and differ just in
    // the quoted part. The whole message is compared, so nothing may follow the closing quote.
    for (const Case& c : cases) {
        auto error = load({}, {}, c.line + "\n");
        ASSERT_TRUE(error.error);
        EXPECT_EQ(*error.error,
                  "/home/u/.local/share/physicslab/settings:1: expected \"key = value\", not " + c.quoted);
    }
}

TEST(Settings, CommandLineErrorsAndHelpNeedNoFile) {
    // The file is wrong as well, so getting the option's error shows that the command line is
    // judged before the file.
    auto bad = load({}, {"--fast"}, "lang = fr_FR");
    ASSERT_TRUE(bad.error);
    EXPECT_THAT(*bad.error, HasSubstr("unknown option --fast"));
    EXPECT_TRUE(bad.fromCommandLine) << "only a command-line mistake sends the user to --help";
    auto help = load({}, {"--help"}, "lang = fr_FR");
    EXPECT_FALSE(help.error);
    EXPECT_TRUE(help.settings.help);
    // With --help the file is not even asked for, so a broken one cannot keep the user from the
    // help text.
    EXPECT_TRUE(help.readPaths.empty());
}
