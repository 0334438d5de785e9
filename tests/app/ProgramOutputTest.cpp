// What the program itself writes to standard error on an ordinary start: only
// its own lines, whatever the libraries below it would like to say.
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

using testing::HasSubstr;
using testing::Not;

TEST(ProgramOutput, WithoutASoundDeviceOnlyTheProgramsOwnLineIsWritten) {
    test::TempFolder folder;
    // A sound configuration whose default device names one that does not exist:
    // the sound library complains on every machine, sound card or not.
    const std::string config = folder / "asound.conf";
    std::ofstream(config) << "pcm.!default { type plug slave.pcm \"nosuchdevice\" }\n";
    const std::string errors = folder / "stderr.txt";
    const std::string command = "XDG_DATA_HOME=" + folder.path() +
                                " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa " +
                                "ALSA_CONFIG_PATH=" + config + " timeout 120 " + LAB_APP_PATH +
                                " --headless --frames 10 > /dev/null 2> " + errors;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(said, HasSubstr("sound: no audio output"));
    EXPECT_THAT(said, Not(HasSubstr("ALSA lib")));
}

TEST(ProgramOutput, OnlyACommandLineMistakePointsToTheOptions) {
    test::TempFolder folder;
    std::ofstream(folder / "settings") << "speed = 3\n";
    struct Case {
        std::string arguments;
        const char* says;
        bool pointsToHelp;
    };
    for (const Case& c : {Case{"--storage " + folder.path(), "settings:1: unknown key \"speed\"", false},
                          Case{"--storage " + folder.path() + " --fast", "unknown option --fast", true}}) {
        const std::string errors = folder / "stderr.txt";
        const std::string command = std::string("timeout 60 ") + LAB_APP_PATH + " --headless --frames 1 " +
                                    c.arguments + " > /dev/null 2> " + errors;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.arguments;
        std::ifstream in(errors);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_THAT(said, HasSubstr(c.says));
        EXPECT_EQ(said.find("--help") != std::string::npos, c.pointsToHelp) << said;
    }
}
