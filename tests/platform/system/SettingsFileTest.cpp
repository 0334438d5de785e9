/*
 * Checks how settings text is split into keys and values, how a bad line is reported and how the
 * file itself is read. apply() hands each value to the handler registered for its key, and here
 * the handlers store it in a Recorder that the test inspects. read() is tested apart from that,
 * against real entries in a temporary folder, because it must tell a missing file from one that
 * exists but cannot be used.
 */
#include "platform/system/SettingsFile.h"

#include "support/BoundedChild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using platform::system::SettingsFile;
using testing::HasSubstr;

namespace {

// Two keys that record what they were given; "n" takes digits only.
struct Recorder {
    std::map<std::string, std::string> seen;
    // A handler returns nothing to accept a value, or the reason for refusing it. The handlers
    // point back at this Recorder, so it must outlive the returned list and stay where it is.
    std::vector<SettingsFile::Key> keys() {
        return {{"name",
                 [this](std::string_view v) -> std::optional<std::string> {
                     seen["name"] = v;
                     return std::nullopt;
                 }},
                {"n", [this](std::string_view v) -> std::optional<std::string> {
                     // Checked before storing, so a refused value leaves no trace in seen.
                     if (v.find_first_not_of("0123456789") != std::string_view::npos)
                         return "n must be a number, not \"" + std::string(v) + "\"";
                     seen["n"] = v;
                     return std::nullopt;
                 }}};
    }
};

} // namespace

TEST(SettingsFile, AppliesKeysSkippingCommentsAndBlankLines) {
    Recorder r;
    auto keys = r.keys();
    // The text starts with a byte order mark and mixes both line endings. The name line is split
    // at its first "=" and trimmed, giving "a b = c"; the tab before "#n" does not stop it being a
    // comment, and the last line needs no newline.
    auto error = SettingsFile::apply(
        "\xEF\xBB\xBF# a comment\r\n\n  name =  a b = c \r\n\t#n = x\nn=7\nn = 8", "/s/settings", keys);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(r.seen["name"], "a b = c");
    // The last of a repeated key wins; the commented one is not read.
    EXPECT_EQ(r.seen["n"], "8");
}

TEST(SettingsFile, EmptyFileAppliesNothing) {
    Recorder r;
    auto keys = r.keys();
    EXPECT_FALSE(SettingsFile::apply("", "/s/settings", keys));
    EXPECT_FALSE(SettingsFile::apply("\n\n# only\n", "/s/settings", keys));
    EXPECT_TRUE(r.seen.empty());
}

TEST(SettingsFile, BadLineNamesFileLineAndReasonAndStopsThere) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {"name = a\ncolour = red\nn = 1", "/s/settings:2: unknown key \"colour\""},
             {"# c\n\nn = 1x\nname = b", "/s/settings:3: n must be a number, not \"1x\""},
             {"name", "/s/settings:1: expected \"key = value\", not \"name\""},
             {"n = 1\n = 3", "/s/settings:2: a key is missing"},
             {"name =   ", "/s/settings:1: name needs a value"},
             {"Name = a", "/s/settings:1: unknown key \"Name\""},
         }) {
        Recorder r;
        auto keys = r.keys();
        auto error = SettingsFile::apply(c.text, "/s/settings", keys);
        ASSERT_TRUE(error) << c.text;
        EXPECT_THAT(*error, HasSubstr(c.message));
        // The second row has "name = b" after its bad line, so finding b would mean reading went
        // on. contains() comes first because operator[] would insert the key.
        EXPECT_FALSE(r.seen.contains("name") && r.seen["name"] == "b") << "applied past the bad line";
    }
}

TEST(SettingsFile, ReadsAFileAndTellsMissingFromUnreadable) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("settings-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "settings").string();

    // A missing file is a normal state, not an error: both fields stay unset.
    auto missing = SettingsFile::read(path);
    EXPECT_FALSE(missing.found);
    EXPECT_FALSE(missing.error);
    // A storage path that is a file leaves the complaint to the start-up checks.
    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(SettingsFile::read((dir / "plain" / "settings").string()).error);

    std::ofstream(path) << "lang = en_US\n";
    auto found = SettingsFile::read(path);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.text, "lang = en_US\n");

    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    auto folder = SettingsFile::read(path);
    ASSERT_TRUE(folder.error);
    EXPECT_THAT(*folder.error, HasSubstr("is a folder"));
    // Anything else is refused before it is opened: a FIFO would block start-up.
    for (const char* kind : {"fifo", "socket", "device"}) {
        SCOPED_TRACE(kind);
        // Clears the folder left from above on the first pass, and the previous odd entry on later
        // ones.
        std::filesystem::remove_all(path);
        ASSERT_TRUE(test::makeOddEntry(path, kind));
        // Runs in a child process with a bound, so a read that blocks shows up as status -1
        // instead of stalling the whole suite.
        int status = test::BoundedChild::run([&] {
            auto odd = SettingsFile::read(path);
            return odd.found && odd.error && odd.error->find("not a regular file") != std::string::npos ? 0
                                                                                                        : 1;
        });
        EXPECT_EQ(status, 0) << "-1: hung";
    }
    std::filesystem::remove_all(dir);
}
