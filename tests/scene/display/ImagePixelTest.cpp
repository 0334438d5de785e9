// Images cut from an atlas, drawn by the render pass on a real OpenGL ES 3.0
// context (headless), read back and kept as a PNG under the build folder:
// a plain, a rotated and a trimmed region, untinted and tinted, with each
// smoothing mode, and a minified checker that only mip maps turn grey.
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/XML.h"
#include "scene/DriverTestKit.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/gpu/GpuTestKit.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureAtlas.h"
#include "support/PictureFolder.h"

#include <filesystem>
#include <functional>

using platform::display::BitmapData;
using scene::core::RenderSupport;
using scene::display::Image;
using scene::display::Stage;
using scene::textures::Texture;
using scene::textures::TextureAtlas;

namespace {

constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF,
                   YELLOW = 0xFFFFFF00, CYAN = 0xFF00FFFF, MAGENTA = 0xFFFF00FF, ORANGE = 0xFFFF8000,
                   BACKGROUND = 0xFF203040;

// "plain": quarters of four colours, so a turn or a flip shows.
uint32_t plain(int x, int y) {
    return y < 4 ? (x < 4 ? RED : GREEN) : (x < 4 ? BLUE : WHITE);
}
// "turned": 8 x 4, a magenta top row over yellow (left) and cyan (right) halves.
uint32_t turned(int x, int y) {
    return y == 0 ? MAGENTA : x < 4 ? YELLOW : CYAN;
}

// The atlas picture, 64 x 32: "plain" 8 x 8 at (0, 0); "turned" stored turned
// clockwise as 4 x 8 at (8, 0); "trimmed", the opaque orange middle 4 x 4 of an
// 8 x 8 image, at (12, 0); "checker", 16 x 16 one-pixel squares, at (16, 0).
std::shared_ptr<platform::utils::ByteArray> atlasPng() {
    BitmapData atlas(64, 32, true, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            atlas.setPixel32(x, y, plain(x, y));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            atlas.setPixel32(8 + (3 - y), x, turned(x, y));
    atlas.fillRect({12, 0, 4, 4}, ORANGE);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            atlas.setPixel32(16 + x, y, (x + y) % 2 ? WHITE : 0xFF000000);
    return platform::display::ImageCodec::encodePng(atlas);
}

const char* IMAGE_ATLAS_XML = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="atlas.png">
    <SubTexture name="plain" x="0" y="0" width="8" height="8"/>
    <SubTexture name="turned" x="8" y="0" width="4" height="8" rotated="true"/>
    <SubTexture name="trimmed" x="12" y="0" width="4" height="4" frameX="-2" frameY="-2" frameWidth="8" frameHeight="8"/>
    <SubTexture name="checker" x="16" y="0" width="16" height="16"/>
</TextureAtlas>)";

constexpr int IMAGE_WIDTH = 264, IMAGE_HEIGHT = 120;
// Left edge of the column of each smoothing mode.
constexpr int COLUMN[3] = {0, 88, 176};
const char* SMOOTHING[3] = {"none", "bilinear", "trilinear"};
constexpr uint32_t TINT = 0xFF8080;

class ImagePixels : public ::testing::Test {
  protected:
    ImagePixels() : host(test::HeadlessGl::makeHost()) {
        stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
        driver = scene_test::driverOn(*host, stage3D, IMAGE_WIDTH, IMAGE_HEIGHT);
    }

    std::unique_ptr<platform::display3d::ManualStage3DHost> host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
};

} // namespace

TEST_F(ImagePixels, AtlasImagesWithEverySmoothingModeTintedAndNot) {
    auto bitmap = platform::display::ImageCodec::decode(*atlasPng());
    ASSERT_NE(bitmap, nullptr);
    TextureAtlas atlas(Texture::fromBitmapData(bitmap, true), platform::lang::XML::parse(IMAGE_ATLAS_XML));

    auto stage = std::make_shared<Stage>(IMAGE_WIDTH, IMAGE_HEIGHT);
    auto place = [&](const char* name, int column, double x, double y, double scale, bool tinted) {
        auto image = std::make_shared<Image>(atlas.getTexture(name));
        image->setSmoothing(SMOOTHING[column]);
        image->setX(COLUMN[column] + x);
        image->setY(y);
        image->setScaleX(scale);
        image->setScaleY(scale);
        if (tinted) image->setColor(TINT);
        stage->addChild(image);
    };
    for (int column = 0; column < 3; ++column)
        for (bool tinted : {false, true}) {
            const double y = tinted ? 40 : 4;
            place("plain", column, 4, y, 3, tinted);
            place("turned", column, 32, y, 3, tinted);
            place("trimmed", column, 60, y, 3, tinted);
        }
    for (int column = 0; column < 3; ++column) {
        place("checker", column, 4, 76, 2, false);    // magnified: the squares
        place("checker", column, 44, 84, 0.5, false); // minified: grey from the mip maps
    }

    RenderSupport support;
    support.nextFrame();
    support.setOrthographicProjection(0, 0, IMAGE_WIDTH, IMAGE_HEIGHT);
    RenderSupport::clear(BACKGROUND & 0xFFFFFF, 1.0);
    stage->render(support, 1.0);
    support.finishQuadBatch();
    // Per column: untinted, then tinted, then the checkers (of another state
    // only where the smoothing differs from the next column's).
    EXPECT_LE(support.drawCount(), 9);

    auto& context = *stage3D->context3D();
    BitmapData shot(IMAGE_WIDTH, IMAGE_HEIGHT, true, 0);
    context.drawToBitmapData(shot);
    const std::string path = (test::pictureFolder() / "atlas-images.png").string();
    ASSERT_TRUE(platform::display::ImageCodec::writePng(shot, path));
    std::printf("screenshot: %s\n", path.c_str());
    auto px = [&](int column, int x, int y) { return shot.getPixel32(COLUMN[column] + x, y); };

    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(SMOOTHING[column]);
        // Texel centres come out as the texels whatever the filter.
        EXPECT_TRUE(gputest::sameColour(px(column, 4 + 4, 4 + 4), RED, 2));
        EXPECT_TRUE(gputest::sameColour(px(column, 4 + 19, 4 + 4), GREEN, 2));
        EXPECT_TRUE(gputest::sameColour(px(column, 4 + 4, 4 + 19), BLUE, 2));
        EXPECT_TRUE(gputest::sameColour(px(column, 4 + 19, 4 + 19), WHITE, 2));
        // The turned region stands upright: 24 x 12, magenta on top.
        EXPECT_TRUE(gputest::sameColour(px(column, 32 + 4, 4 + 1), MAGENTA, 2));
        EXPECT_TRUE(gputest::sameColour(px(column, 32 + 4, 4 + 8), YELLOW, 2));
        EXPECT_TRUE(gputest::sameColour(px(column, 32 + 19, 4 + 8), CYAN, 2));
        EXPECT_TRUE(gputest::sameColour(px(column, 32 + 4, 4 + 14), BACKGROUND, 0));
        // The trimmed region sits in the middle of its 24 x 24 frame.
        EXPECT_TRUE(gputest::sameColour(px(column, 60 + 12, 4 + 12), ORANGE, 2));
        EXPECT_TRUE(gputest::sameColour(px(column, 60 + 3, 4 + 3), BACKGROUND, 0));
        EXPECT_TRUE(gputest::sameColour(px(column, 60 + 20, 4 + 20), BACKGROUND, 0));
        // Tinted: the texels times the colour.
        EXPECT_TRUE(gputest::sameColour(px(column, 4 + 19, 40 + 19), 0xFFFF8080, 2));
        EXPECT_TRUE(gputest::sameColour(px(column, 4 + 4, 40 + 4), RED, 2));
        EXPECT_TRUE(gputest::sameColour(px(column, 4 + 19, 40 + 4), 0xFF008000, 2));
        EXPECT_TRUE(gputest::sameColour(px(column, 60 + 12, 40 + 12), 0xFFFF4000, 2));
        // The minified checker averages to grey.
        const uint32_t grey = px(column, 44 + 4, 84 + 4);
        EXPECT_NEAR(int(grey >> 16 & 0xFF), 0x80, 0x28) << std::hex << grey;
    }
    // Between the red and the green quarter: a hard edge without filtering, a
    // blend of both with it.
    for (int column = 0; column < 3; ++column) {
        const uint32_t edge = px(column, 4 + 12, 4 + 4);
        const int red = edge >> 16 & 0xFF, green = edge >> 8 & 0xFF;
        if (column == 0)
            EXPECT_TRUE(red == 0xFF || green == 0xFF) << std::hex << edge;
        else
            EXPECT_TRUE(red > 0x30 && green > 0x30) << SMOOTHING[column] << std::hex << " " << edge;
    }
}
