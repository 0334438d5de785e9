// Filters drawn on a real OpenGL ES context (headless), read back and kept as
// "filters.png" under the build folder: an icon and its grey twin, a drop
// shadow, a glow, and a snapshot of hard stripes with its blurred copy.
#include "scene/GlScene.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/filters/BlurFilter.h"
#include "scene/filters/ColorMatrixFilter.h"
#include "scene/textures/RenderTexture.h"
#include "scene/textures/Texture.h"

#include <cmath>

using platform::display::BitmapData;
using scene::display::Image;
using scene::display::Quad;
using scene::filters::BlurFilter;
using scene::filters::ColorMatrixFilter;
using scene_test::blue;
using scene_test::green;
using scene_test::red;

namespace {

constexpr uint32_t FILTER_BACKGROUND = 0x606060;
constexpr uint32_t SQUARE = 0x3070FF;

// 64 x 64: a red disc on transparent ground, with a green and a blue square.
std::shared_ptr<BitmapData> icon() {
    auto bitmap = std::make_shared<BitmapData>(64, 64, true, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::hypot(x - 31.5, y - 31.5) < 28) bitmap->setPixel32(x, y, 0xFFFF0000);
    bitmap->fillRect({8, 40, 16, 16}, 0xFF00FF00);
    bitmap->fillRect({40, 40, 16, 16}, 0xFF0000FF);
    return bitmap;
}

std::shared_ptr<Quad> square(double x, double y, double size = 40) {
    auto quad = std::make_shared<Quad>(size, size, SQUARE);
    quad->setX(x);
    quad->setY(y);
    return quad;
}

int luma(uint32_t c) {
    return static_cast<int>(0.299 * red(c) + 0.587 * green(c) + 0.114 * blue(c));
}
bool isGrey(uint32_t c, int tolerance = 2) {
    return std::abs(red(c) - green(c)) <= tolerance && std::abs(green(c) - blue(c)) <= tolerance;
}

} // namespace

TEST(FilterPixels, GreyIconDropShadowGlowAndBlurredSnapshot) {
    scene_test::GlScene gl(320, 160);
    auto& stage = *gl.stage;

    auto iconTexture = scene::textures::Texture::fromBitmapData(icon(), false);
    auto original = std::make_shared<Image>(iconTexture);
    original->setX(8);
    original->setY(8);
    stage.addChild(original);
    auto greyed = std::make_shared<Image>(iconTexture);
    greyed->setX(88);
    greyed->setY(8);
    auto grey = std::make_shared<ColorMatrixFilter>();
    grey->adjustSaturation(-1);
    greyed->setFilter(grey);
    stage.addChild(greyed);

    auto shadowed = square(180, 16);
    shadowed->setFilter(BlurFilter::createDropShadow(6, 0.785, 0, 0.8, 1.5));
    stage.addChild(shadowed);
    auto glowing = square(260, 16);
    glowing->setFilter(BlurFilter::createGlow(0xFFFF00, 1.0, 1.5));
    stage.addChild(glowing);

    // A snapshot of hard black and white stripes, 8 points wide, shown plain and blurred.
    auto stripes = std::make_shared<scene::display::Sprite>();
    for (int i = 0; i < 8; ++i) {
        auto stripe = std::make_shared<Quad>(8, 64, i % 2 ? 0xFFFFFF : 0x000000);
        stripe->setX(i * 8);
        stripes->addChild(stripe);
    }
    auto snapshot = std::make_shared<scene::textures::RenderTexture>(64, 64, false);
    snapshot->draw(stripes);
    auto plain = std::make_shared<Image>(snapshot);
    plain->setX(8);
    plain->setY(88);
    stage.addChild(plain);
    auto blurred = std::make_shared<Image>(snapshot);
    blurred->setX(88);
    blurred->setY(88);
    blurred->setFilter(std::make_shared<BlurFilter>(1, 1));
    stage.addChild(blurred);

    const BitmapData& shot = gl.renderFrame(FILTER_BACKGROUND);
    gl.save("filters.png");
    const auto px = [&](int x, int y) { return shot.getPixel32(x, y); };

    // The grey twin: every opaque pixel is the luma of the original's, the
    // transparent ground stays transparent (no division by zero alpha).
    const int samples[][2] = {{32, 20}, {16, 48}, {48, 48}, {2, 2}, {60, 4}};
    for (const auto& s : samples) {
        const uint32_t before = px(8 + s[0], 8 + s[1]);
        const uint32_t after = px(88 + s[0], 8 + s[1]);
        SCOPED_TRACE(testing::Message() << std::hex << before << " -> " << after);
        EXPECT_TRUE(isGrey(after));
        EXPECT_NEAR(red(after), luma(before), 3);
    }
    EXPECT_EQ(px(88 + 2, 8 + 2) & 0xFFFFFF, FILTER_BACKGROUND);

    // The square stays on top of its shadow, which falls right and down.
    EXPECT_EQ(px(200, 36) & 0xFFFFFF, SQUARE);
    EXPECT_LT(red(px(222, 40)), 0x60 - 20) << std::hex << px(222, 40);
    EXPECT_LT(red(px(200, 58)), 0x60 - 20) << std::hex << px(200, 58);
    EXPECT_NEAR(red(px(177, 13)), 0x60, 4) << "no shadow up and left";

    // The glow rings the square on every side in yellow.
    EXPECT_EQ(px(280, 36) & 0xFFFFFF, SQUARE);
    for (const auto& p : {std::pair{259, 36}, {300, 36}, {280, 15}, {280, 56}}) {
        const uint32_t c = px(p.first, p.second);
        SCOPED_TRACE(testing::Message() << p.first << "," << p.second << " " << std::hex << c);
        EXPECT_GT(red(c), 0x60 + 20);
        EXPECT_GT(green(c), 0x60 + 20);
        EXPECT_LT(blue(c), red(c) - 20);
    }

    // Hard edges in the snapshot, soft ones in its blurred copy.
    EXPECT_EQ(px(8 + 7, 120) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(px(8 + 8, 120) & 0xFFFFFF, 0xFFFFFFu);
    const int soft = red(px(88 + 8, 120));
    EXPECT_GT(soft, 0x30);
    EXPECT_LT(soft, 0xD0);
    EXPECT_TRUE(isGrey(px(88 + 8, 120)));
}
