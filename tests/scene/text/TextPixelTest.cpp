// Text on a real OpenGL ES 3.0 context (headless), read back and kept as a PNG
// under the build folder: the built-in mini font at two sizes, a bitmap font
// whose glyph sheet the test draws itself, rendered text in English and in
// Chinese, and the statistics display the driver shows, all drawn by the
// driver's own frames.
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Stage3D.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/DriverTestKit.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/core/StatsDisplay.h"
#include "scene/display/Stage.h"
#include "scene/gpu/GpuTestKit.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"
#include "scene/textures/Texture.h"
#include "support/ManualRuntime.h"
#include "support/PictureFolder.h"
#include "support/gpu/HeadlessGl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

using platform::display::BitmapData;
using scene::text::TextField;

namespace {

constexpr int TEXT_WIDTH = 360, TEXT_HEIGHT = 200;
constexpr uint32_t TEXT_BACKGROUND = 0xFF202830;

// A bitmap font drawn here: capitals, digits and a few signs in bold orange
// DejaVu Sans, one 20 x 24 cell each on a 256 x 128 sheet.
scene::text::BitmapFontPtr drawnFont() {
    const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !.:";
    constexpr int CELL_W = 20, CELL_H = 24, PER_ROW = 12;
    auto sheet = std::make_shared<BitmapData>(256, 128, true, 0);
    platform::text::TextField pen;
    pen.setDefaultTextFormat(platform::text::TextFormat("DejaVu Sans", 18, 0xFF9020, true));
    pen.setWidth(CELL_W);
    pen.setHeight(CELL_H);
    std::string xml =
        "<font><info face=\"Drawn\" size=\"18\"/><common lineHeight=\"24\" base=\"19\"/><chars>";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int x = int(i % PER_ROW) * CELL_W, y = int(i / PER_ROW) * CELL_H;
        pen.setText(std::string(1, glyphs[i]));
        const platform::geom::Matrix at(1, 0, 0, 1, x - 2, y - 2);
        sheet->draw(pen, &at);
        const int advance = int(std::ceil(pen.textWidth())) + 1;
        xml += "<char id=\"" + std::to_string(int(glyphs[i])) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) + "\" width=\"" + std::to_string(glyphs[i] == ' ' ? 0 : advance) +
               "\" height=\"" + std::to_string(glyphs[i] == ' ' ? 0 : CELL_H) +
               "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" + std::to_string(advance) + "\"/>";
    }
    xml += "</chars><kernings><kerning first=\"65\" second=\"86\" amount=\"-3\"/></kernings></font>";
    return std::make_shared<scene::text::BitmapFont>(scene::textures::Texture::fromBitmapData(sheet, false),
                                                     platform::lang::XML::parse(xml));
}

// Pixels in the rectangle that differ clearly from the background.
int inkIn(const BitmapData& shot, int x0, int y0, int w, int h) {
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (!gputest::sameColour(shot.getPixel32(x, y), TEXT_BACKGROUND, 40)) ++count;
    return count;
}

} // namespace

TEST(TextPixels, MiniFontDrawnFontNativeTextAndStatistics) {
    test::ManualRuntime runtime;
    auto host = test::HeadlessGl::makeHost();
    auto stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
    auto native = scene_test::nativeStage(TEXT_WIDTH, TEXT_HEIGHT);
    native->setColor(TEXT_BACKGROUND & 0xFFFFFF);
    testing::internal::CaptureStdout();
    auto driver =
        std::make_shared<scene::core::SceneDriver>(&scene_test::emptyRootClass(), native, nullptr, stage3D);
    host->runPending();
    testing::internal::GetCapturedStdout();
    driver->start();

    auto stage = driver->stage();
    auto place = [&](const std::shared_ptr<TextField>& field, double x, double y) {
        field->setX(x);
        field->setY(y);
        field->setHAlign("left");
        field->setVAlign("top");
        stage->addChild(field);
        return field;
    };
    place(std::make_shared<TextField>(
              290, 10, "Mini font: Hello, World! 0123456789 {[(<&>)]} \xC3\x84\xC3\x96\xC3\x9C \xE2\x82\xAC",
              "mini", -1, 0xFFFFFF),
          4, 4);
    place(std::make_shared<TextField>(290, 18, "Twice: Ohm's law, U = R \xC3\x97 I", "mini", -2, 0x80FF80), 4,
          16);
    TextField::registerBitmapFont(drawnFont());
    place(std::make_shared<TextField>(290, 26, "DRAWN FONT: AV 42!", "Drawn", -1, 0xFFFFFF), 4, 40);
    place(std::make_shared<TextField>(290, 24, "Native text: The quick brown fox.", "Verdana", 16, 0xFFFFFF),
          4, 72);
    place(std::make_shared<TextField>(290, 30,
                                      "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE6\x9C\xAC\xEF\xBC\x9A"
                                      "\xE7\x94\xB5\xE8\xB7\xAF\xE5\xAE\x9E\xE9\xAA\x8C\xE5\xAE\xA4",
                                      "Verdana", 20, 0xFFE040),
          4, 100);
    auto wrapped =
        place(std::make_shared<TextField>(200, 60, "A paragraph of rendered text that wraps inside its box.",
                                          "Verdana", 12, 0xC0D0FF),
              4, 134);
    wrapped->setBorder(true);
    // The driver's statistics, twice their size in the bottom-right corner.
    driver->showStatsAt("right", "bottom", 2);

    // Frames at 60 a second until the statistics have refreshed once.
    for (int frame = 0; frame < 40; ++frame) {
        runtime.advanceTime(1000.0 / 60);
        driver->nextFrame();
    }
    // Seven texts, the border and the statistics' box and text.
    EXPECT_LE(driver->statsDisplay()->drawCount(), 12);

    // Opaque, as on screen: the statistics display writes alpha 0 where its
    // glyphs are clear ("none" blending), which a screen never shows.
    BitmapData shot(TEXT_WIDTH, TEXT_HEIGHT, false, 0);
    stage3D->context3D()->drawToBitmapData(shot);
    driver.reset();
    const std::string path = (test::pictureFolder() / "scene-text.png").string();
    ASSERT_TRUE(platform::display::ImageCodec::writePng(shot, path));
    std::printf("screenshot: %s\n", path.c_str());

    // Mini glyphs are crisp: the "M" of "Mini" at (4, 6) has its first column opaque white.
    for (int y = 6; y < 11; ++y)
        EXPECT_TRUE(gputest::sameColour(shot.getPixel32(4, y), 0xFFFFFFFF, 8)) << y;
    EXPECT_GT(inkIn(shot, 4, 16, 290, 18), 200);
    // Drawn glyphs are orange, tinted by white.
    EXPECT_GT(inkIn(shot, 4, 40, 290, 26), 300);
    EXPECT_TRUE(gputest::sameColour(shot.getPixel32(4, 60), TEXT_BACKGROUND, 0));
    EXPECT_GT(inkIn(shot, 4, 72, 290, 24), 400);
    EXPECT_GT(inkIn(shot, 4, 100, 290, 30), 600);
    EXPECT_GT(inkIn(shot, 4, 134, 200, 60), 400);
    // The statistics display: its black box and the white text on it.
    EXPECT_TRUE(gputest::sameColour(shot.getPixel32(TEXT_WIDTH - 4, TEXT_HEIGHT - 4), 0xFF000000, 0));
    EXPECT_GT(inkIn(shot, TEXT_WIDTH - 100, TEXT_HEIGHT - 50, 100, 50), 2000);
}
