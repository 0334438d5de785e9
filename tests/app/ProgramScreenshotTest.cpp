// The program itself, headless, photographed at two frame counts: the splash
// and the laboratory after the fade. Off screen the window is 1024 x 768 and the
// clock is stepped frame by frame, so the pictures repeat.
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using platform::display::BitmapDataPtr;

namespace {

// The picture of the last of `frames` frames, or null when the run failed.
BitmapDataPtr shotAfter(const test::TempFolder& folder, int frames) {
    const std::string path = folder / ("frame" + std::to_string(frames) + ".png");
    const std::string command = "XDG_DATA_HOME=" + folder.path() + " SDL_VIDEODRIVER=offscreen " +
                                LAB_APP_PATH + " --headless --frames " + std::to_string(frames) +
                                " --screenshot " + path + " > /dev/null";
    if (std::system(command.c_str()) != 0) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return platform::display::ImageCodec::decode(bytes.data(), bytes.size());
}

int brightness(uint32_t c) {
    return ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
}
bool blueish(uint32_t c) {
    return (c & 0xFF) > (c >> 16 & 0xFF) + 60;
}

} // namespace

TEST(ProgramScreenshot, TheFirstFramesShowTheSplashAndLaterOnesTheLaboratory) {
    test::TempFolder folder;
    auto splash = shotAfter(folder, 3);
    ASSERT_TRUE(splash);
    ASSERT_EQ(splash->width(), 1024);
    ASSERT_EQ(splash->height(), 768);
    // The light band across the middle and the bar's track, full: the atlases
    // were read ahead, so on the stepped clock the load ends within the first
    // frame, and the fade has only begun.
    EXPECT_GT(brightness(splash->getPixel32(60, 400)), 200);
    EXPECT_TRUE(blueish(splash->getPixel32(290, 403)));
    EXPECT_TRUE(blueish(splash->getPixel32(735, 403)));

    auto bench = shotAfter(folder, 80);
    ASSERT_TRUE(bench);
    // The slate bench where the band and the bar were, under a darker header.
    for (auto [x, y] : {std::pair{60, 400}, {512, 403}, {700, 300}, {100, 600}}) {
        const uint32_t c = bench->getPixel32(x, y);
        EXPECT_LT(brightness(c), 110) << x << "," << y;
        EXPECT_GT(brightness(c), 50) << x << "," << y;
    }
    EXPECT_LT(brightness(bench->getPixel32(600, 20)), brightness(bench->getPixel32(512, 403)) - 15);
}
