#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status;
    std::string errors;
    std::string output;
};

std::string readAndRemove(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return text;
}

// Runs the built application with `args` (stopped after a minute: a run that
// never ends is a fault too), after the shell commands `before` (limits);
// returns its exit status, standard error and standard output.
Outcome runAppFor(const std::string& args, const std::string& before = "") {
    const std::string stem = testing::TempDir() + "physicslab-e2e-" + std::to_string(::getpid());
    std::string command =
        before + "PHYSICSLAB_STORAGE=" + testing::TempDir() +
        "physicslab-e2e-storage SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 " + LAB_APP_PATH +
        " " + args + " >" + stem + "-stdout.txt 2>" + stem + "-stderr.txt";
    int status = std::system(command.c_str());
    std::string errors = readAndRemove(stem + "-stderr.txt");
    std::string output = readAndRemove(stem + "-stdout.txt");
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors, output};
}

int runApp(const std::string& args) {
    return runAppFor(args).status;
}

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace

TEST(Application, HeadlessRunWritesAScreenshotOfTheWindow) {
    std::string path = testing::TempDir() + "physicslab-e2e-" + std::to_string(::getpid()) + ".png";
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
    const std::string fifo = tmp + "physicslab-fifo-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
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
        {"--headless --frames 1 --screenshot " + fifo, 2, "not a regular file"},
        {"--headless --frames 99999999999", 2, "from 1 to 2147483647"},
        {"--headless --frames 1 --server ftp://x.example", 2, "uses ftp"},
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
    std::remove(fifo.c_str());
}

TEST(Application, AGoodStartIsQuietAndTracesComeOnlyWhenAsked) {
    Outcome quiet = runAppFor("--headless --frames 60");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.output, "");
    EXPECT_EQ(quiet.errors, "");
    Outcome traced = runAppFor("--headless --frames 2 --trace");
    EXPECT_EQ(traced.status, 0);
    EXPECT_NE(traced.output, "");
}

TEST(Application, AScreenshotPastTheFileSizeLimitFailsWithItsReasonAndLeavesNothing) {
    const std::string folder = testing::TempDir() + "physicslab-fsize-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    // 16 blocks: far below any picture of the window.
    Outcome limited = runAppFor("--headless --frames 1 --screenshot " + folder + "/x.png", "ulimit -f 16; ");
    EXPECT_EQ(limited.status, 1) << "153 is a death by SIGXFSZ";
    // It fails as a full disk does, with the same words.
    EXPECT_NE(limited.errors.find("cannot write the screenshot"), std::string::npos) << limited.errors;
    EXPECT_NE(limited.errors.find("Insufficient file space"), std::string::npos) << limited.errors;
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no picture, no scratch file";
    std::filesystem::remove_all(folder);
}
