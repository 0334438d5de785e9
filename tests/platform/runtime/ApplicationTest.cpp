#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status;
    std::string errors;
};

// Runs the built application with `args` (stopped after a minute: a run that
// never ends is a fault too); returns its exit status and standard error.
Outcome runAppFor(const std::string& args) {
    const std::string errors =
        testing::TempDir() + "physicslab-e2e-stderr-" + std::to_string(::getpid()) + ".txt";
    std::string command =
        "PHYSICSLAB_STORAGE=" + testing::TempDir() +
        "physicslab-e2e-storage SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 " + LAB_APP_PATH +
        " " + args + " >/dev/null 2>" + errors;
    int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(errors.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

int runApp(const std::string& args) {
    return runAppFor(args).status;
}

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace

TEST(Application, HeadlessRunWritesAScreenshotOfTheWindow) {
    std::string path = testing::TempDir() + "physicslab-e2e.png";
    std::remove(path.c_str());
    ASSERT_EQ(runApp("--headless --frames 3 --screenshot " + path), 0);
    std::ifstream png(path, std::ios::binary);
    ASSERT_TRUE(png.good());
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 12, 4), "IHDR");
    EXPECT_EQ(bigEndian32(header + 16), 1024u);
    EXPECT_EQ(bigEndian32(header + 20), 768u);
    std::remove(path.c_str());
}

TEST(Application, BadArgumentsExitWithTwo) {
    EXPECT_EQ(runApp("--frames nine"), 2);
    EXPECT_EQ(runApp("--lang xx"), 2);
    EXPECT_EQ(runApp("--help"), 0);
}

TEST(Application, OneFrameRunsOneFrameAndEnds) {
    std::string path = testing::TempDir() + "physicslab-one-frame-" + std::to_string(::getpid()) + ".png";
    std::remove(path.c_str());
    ASSERT_EQ(runApp("--headless --frames 1 --screenshot " + path), 0) << "124 is the timeout's";
    EXPECT_TRUE(std::ifstream(path).good());
    std::remove(path.c_str());
}

TEST(Application, SettingsThatCannotWorkAreReportedAtStart) {
    const std::string tmp = testing::TempDir();
    const std::string aFile = tmp + "physicslab-a-file-" + std::to_string(::getpid());
    std::ofstream(aFile) << "not a folder";
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"--headless --frames 1 --storage " + aFile, 2, aFile + ": Not a directory"},
        {"--headless --frames 1 --storage " + aFile + "/below", 2, "Not a directory"},
        {"--headless --frames 1 --screenshot " + tmp + "no-such-folder/x.png", 2,
         "No such file or directory"},
        {"--headless --frames 1 --screenshot " + tmp, 2, "is a folder"},
        // A window on a driver that draws nowhere would never be seen.
        {"--frames 1", 1, "--headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome outcome = runAppFor(c.args);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.errors.find(c.says), std::string::npos) << outcome.errors;
    }
    std::remove(aFile.c_str());
}
