/*
 * Pins the key that is derived from a system description, and the values of the texture and
 * application string constants. The three tests share no state and can run in any order. They hold
 * the exact strings in place, so changing a constant means changing the expectation here as well.
 */
#include "shell/OS.h"

#include "shell/AppStr.h"
#include "shell/TextureStr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

using shell::OS;

TEST(OS, KeyOfSystemTexts) {
    struct Case {
        const char* description;
        const char* key; // null: no key
    };
    // Windows 8.1 has a key of its own, while 7 and 10 share the plain one. A text that names no
    // known system gives no value at all, not an empty string, and so does an empty text.
    for (const Case& c : {
             Case{"Windows 8.1", "windows8"},
             Case{"Windows 7", "windows"},
             Case{"Windows 10", "windows"},
             Case{"Mac OS 10.9.5", "mac"},
             Case{"iPhone OS 9.3 iPad4,1", "ISO"},
             Case{"Linux 6.1.0-18-amd64", "linux"}, // the desktop key, never "android"
             Case{"FreeBSD 14", nullptr},
             Case{"", nullptr},
         }) {
        const auto key = OS::keyOf(c.description);
        if (c.key)
            EXPECT_EQ(key, std::optional<std::string>(c.key)) << c.description;
        else
            EXPECT_FALSE(key.has_value()) << c.description;
    }
    // The expected key is fixed, so this line passes on a Linux host only.
    EXPECT_EQ(OS::osType(), std::optional<std::string>(OS::LINUX)) << "this host";
    EXPECT_EQ(OS::osType(), OS::osType());
}

TEST(TextureStr, EightyDistinctNamesMostlyTheirOwn) {
    std::set<std::string> values(shell::TextureStr::ALL.begin(), shell::TextureStr::ALL.end());
    EXPECT_EQ(values.size(), 80u);
    // These eight hold lower-case letters and so fall outside the count below: 80 names less 8
    // leaves the 72 expected there.
    for (const char* renamed :
         {"commonAtlas", "textureAtlas1", "magneticFramework", "OpticalBench", "SupportHaveMagnet",
          "SimpleCoilSkin", "InlandAmpereMeter", "InlandVoltmeter"})
        EXPECT_TRUE(values.contains(renamed)) << renamed;
    int ownName = 0;
    // Adds 1 for a value made of capitals, digits and underscores alone. "InlandVoltmeter" adds 0
    // because of its small letters.
    for (const std::string& v : values)
        ownName += std::all_of(v.begin(), v.end(),
                               [](char c) { return std::isupper(c) || std::isdigit(c) || c == '_'; });
    EXPECT_EQ(ownName, 72);
    EXPECT_STREQ(shell::TextureStr::ELEC_DRY_BATTERY, "ELEC_DRY_BATTERY");
}

TEST(AppStr, StageModelAndNamesThatDifferFromTheirConstants) {
    EXPECT_EQ(shell::AppStr::H, 0) << "before the first resize";
    EXPECT_EQ(shell::AppStr::W, 2048);
    EXPECT_EQ(shell::AppStr::HEADER_VIEW_HEIGHT, 112);
    EXPECT_EQ(shell::AppStr::VOLUME, 1.0);
    // Wrapped in std::string so that the characters are compared and not the pointers. The leading
    // space is part of the value.
    EXPECT_EQ(std::string(shell::AppStr::REGISTER_FAILURE), " registerFailure");
    EXPECT_EQ(std::string(shell::AppStr::SHARE_TO_OTHERS), "shareToTthers");
    EXPECT_EQ(shell::AppStr::EQUIPMENT_TOOL_TAB_BAR_CHANGE_COMMAND, "equipment_tool_tab_bar_change");
}
