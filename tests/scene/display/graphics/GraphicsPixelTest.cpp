// Vector shapes drawn on a real OpenGL ES 3.0 context (headless), read back
// and kept as a PNG under the build folder: a thick textured wire with
// curves, a self-crossing filled star, a ring, an arc and an outlined rounded
// rectangle.
#include "platform/display/ImageCodec.h"
#include "scene/RenderTestKit.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Shape.h"
#include "scene/display/Sprite.h"
#include "scene/display/graphics/NGon.h"
#include "scene/display/materials/StandardMaterial.h"
#include "scene/display/shaders/StandardVertexShader.h"
#include "scene/display/shaders/TextureFragmentShader.h"
#include "scene/gpu/GpuTestKit.h"
#include "scene/textures/Texture.h"

#include <cmath>

using platform::display::BitmapData;
using scene::core::RenderSupport;
using scene::display::Shape;
using scene::display::graphics::NGon;

namespace {

constexpr int GRAPHICS_WIDTH = 480, GRAPHICS_HEIGHT = 200;
constexpr uint32_t GRAPHICS_BACKGROUND = 0xFF202830, COPPER = 0xFFD87830, CORE = 0xFFF0C040,
                   EDGE = 0xFF602010, STAR = 0xFF40C060, RING = 0xFF4080F0, ARC = 0xFFF04060,
                   PANEL = 0xFF8060D0;

// The wire's texture, 16 x 8: dark edges along the wire, copper and a lighter
// core in stripes of 8 across it.
std::shared_ptr<BitmapData> wirePicture() {
    auto bitmap = std::make_shared<BitmapData>(16, 8, true, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            bitmap->setPixel32(x, y, y == 0 || y == 7 ? EDGE : x < 8 ? COPPER : CORE);
    return bitmap;
}

} // namespace

TEST(GraphicsPixels, WireStarRingArcAndRoundedRectangle) {
    scene_test::GlDriver gpu(GRAPHICS_WIDTH, GRAPHICS_HEIGHT);
    auto root = std::make_shared<scene::display::Sprite>();

    // The wire, drawn as the laboratory draws it: a kept textured material,
    // a pen move to each chain midpoint, a curve through each chain point.
    auto material = std::make_shared<scene::display::materials::StandardMaterial>(
        std::make_shared<scene::display::shaders::StandardVertexShader>(),
        std::make_shared<scene::display::shaders::TextureFragmentShader>());
    material->textures().push_back(scene::textures::Texture::fromBitmapData(wirePicture(), false));
    auto wire = std::make_shared<Shape>();
    root->addChild(wire);
    const double chain[6][2] = {{20, 30}, {60, 90}, {100, 150}, {150, 160}, {190, 120}, {220, 40}};
    auto& g = wire->graphics();
    g.lineMaterial(10, material);
    g.moveTo(chain[0][0], chain[0][1]);
    for (int j = 1; j < 6; ++j) {
        const double fromX = j == 1 ? chain[0][0] : (chain[j - 2][0] + chain[j - 1][0]) / 2;
        const double fromY = j == 1 ? chain[0][1] : (chain[j - 2][1] + chain[j - 1][1]) / 2;
        g.moveTo(fromX, fromY);
        g.curveTo(chain[j - 1][0], chain[j - 1][1], (chain[j - 1][0] + chain[j][0]) / 2,
                  (chain[j - 1][1] + chain[j][1]) / 2, 0.75);
    }
    g.lineTo(chain[5][0], chain[5][1]);

    // A five-pointed star traced in one self-crossing line: the middle too is filled.
    auto star = std::make_shared<Shape>();
    root->addChild(star);
    star->graphics().beginFill(STAR & 0xFFFFFF);
    for (int k = 0; k <= 5; ++k) {
        const double angle = (k * 2 % 5) * 2 * M_PI / 5;
        const double x = 300 + 50 * std::sin(angle), y = 60 - 50 * std::cos(angle);
        if (k == 0)
            star->graphics().moveTo(x, y);
        else
            star->graphics().lineTo(x, y);
    }
    star->graphics().endFill();

    auto ring = std::make_shared<NGon>(35, 40, 22);
    ring->material()->setColor(RING & 0xFFFFFF);
    ring->setX(410);
    ring->setY(60);
    root->addChild(ring);

    // From 30 to 240 degrees: the part just left of the top stays open.
    auto arc = std::make_shared<NGon>(35, 40, 22, 30, 240);
    arc->material()->setColor(ARC & 0xFFFFFF);
    arc->setX(410);
    arc->setY(150);
    root->addChild(arc);

    auto panel = std::make_shared<Shape>();
    root->addChild(panel);
    panel->graphics().beginFill(PANEL & 0xFFFFFF);
    panel->graphics().lineStyle(3, 0xFFFFFF);
    panel->graphics().drawRoundRect(250, 125, 100, 60, 16);

    RenderSupport support;
    support.nextFrame();
    support.setOrthographicProjection(0, 0, GRAPHICS_WIDTH, GRAPHICS_HEIGHT);
    RenderSupport::clear(GRAPHICS_BACKGROUND & 0xFFFFFF, 1.0);
    root->render(support, 1.0);
    support.finishQuadBatch();
    // Wire, star, ring, arc, the panel and its outline: one draw call each.
    EXPECT_EQ(support.drawCount(), 6);

    const auto shot = gpu.screenshot("graphics-shapes.png");
    auto px = [&](int x, int y) { return shot->getPixel32(x, y); };

    // The wire's straight end runs from (200, 80) to (220, 40): its middle is
    // copper or core, 4 units aside still the wire, 8 units aside background.
    const uint32_t onWire = px(210, 60);
    EXPECT_TRUE(gputest::sameColour(onWire, COPPER, 40) || gputest::sameColour(onWire, CORE, 40))
        << std::hex << onWire;
    EXPECT_FALSE(gputest::sameColour(px(210 + 3, 60 + 2), GRAPHICS_BACKGROUND, 8)) << std::hex << px(213, 62);
    EXPECT_TRUE(gputest::sameColour(px(210 + 8, 60 + 4), GRAPHICS_BACKGROUND, 0));
    // Along the wire the stripes alternate: both colours show on the straight end.
    int copper = 0, core = 0;
    for (int i = 0; i <= 20; ++i) {
        const uint32_t c = px(200 + i, 80 - 2 * i);
        copper += gputest::sameColour(c, COPPER, 40);
        core += gputest::sameColour(c, CORE, 40);
    }
    EXPECT_GT(copper, 2);
    EXPECT_GT(core, 2);

    // The star: points and the crossed middle filled, between the points not.
    EXPECT_TRUE(gputest::sameColour(px(300, 60), STAR, 2));
    EXPECT_TRUE(gputest::sameColour(px(300, 16), STAR, 2));
    EXPECT_TRUE(gputest::sameColour(px(300 + 30, 60 + 25), GRAPHICS_BACKGROUND, 0));

    // The ring's band and hole.
    EXPECT_TRUE(gputest::sameColour(px(410 + 28, 60), RING, 2));
    EXPECT_TRUE(gputest::sameColour(px(410, 60 - 28), RING, 2));
    EXPECT_TRUE(gputest::sameColour(px(410, 60), GRAPHICS_BACKGROUND, 0));
    // The arc: right (90 degrees) and bottom (180) drawn, left (270) and top (0) not.
    EXPECT_TRUE(gputest::sameColour(px(410 + 28, 150), ARC, 2));
    EXPECT_TRUE(gputest::sameColour(px(410, 150 + 28), ARC, 2));
    EXPECT_TRUE(gputest::sameColour(px(410 - 28, 150), GRAPHICS_BACKGROUND, 0));
    EXPECT_TRUE(gputest::sameColour(px(410, 150 - 28), GRAPHICS_BACKGROUND, 0));

    // The panel: filled inside, its corner cut off, a white outline on its edge.
    EXPECT_TRUE(gputest::sameColour(px(300, 155), PANEL, 2));
    EXPECT_TRUE(gputest::sameColour(px(251, 126), GRAPHICS_BACKGROUND, 0));
    EXPECT_TRUE(gputest::sameColour(px(300, 125), 0xFFFFFFFF, 2));
}
