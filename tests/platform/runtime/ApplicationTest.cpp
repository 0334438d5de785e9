#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <string>

namespace {

// Runs the built application with `args`; returns its exit status.
int runApp(const std::string& args) {
    std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + LAB_APP_PATH + " " + args +
                          " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
