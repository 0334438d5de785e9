// Render textures on a real OpenGL ES context (headless), shown through images,
// read back and kept as "render-textures.png" under the build folder: from the
// top, a persistent texture after three bundles, a non-persistent one after the
// same three, and a persistent one cleared between two bundles.
#include "scene/GlScene.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/textures/RenderTexture.h"

using scene::display::Image;
using scene::display::Quad;
using scene::textures::RenderTexture;

namespace {

constexpr uint32_t RENDER_BACKGROUND = 0x203040;
constexpr uint32_t COLOURS[3] = {0xFF0000, 0x00FF00, 0x0000FF};

std::shared_ptr<Quad> quad(int index) {
    auto q = std::make_shared<Quad>(24, 24, COLOURS[index]);
    q->setX(4 + 32 * index);
    q->setY(4);
    return q;
}

} // namespace

TEST(RenderTexturePixels, PersistentTexturesAccumulateBundlesAndOthersShowTheLast) {
    scene_test::GlScene gl(104, 104);
    auto persistent = std::make_shared<RenderTexture>(100, 32, true);
    auto fresh = std::make_shared<RenderTexture>(100, 32, false);
    auto cleared = std::make_shared<RenderTexture>(100, 32, true);
    for (int bundle = 0; bundle < 3; ++bundle) {
        persistent->draw(quad(bundle));
        fresh->draw(quad(bundle));
    }
    cleared->draw(quad(0));
    cleared->clear();
    cleared->draw(quad(1));

    int row = 0;
    for (const auto& texture : {persistent, fresh, cleared}) {
        auto image = std::make_shared<Image>(texture);
        image->setX(2);
        image->setY(2 + 34 * row++);
        gl.stage->addChild(image);
    }

    const auto& shot = gl.renderFrame(RENDER_BACKGROUND);
    gl.save("render-textures.png");
    const auto colourAt = [&](int row, int index) {
        return shot.getPixel32(2 + 4 + 32 * index + 12, 2 + 34 * row + 16) & 0xFFFFFF;
    };
    const uint32_t expected[3][3] = {
        {COLOURS[0], COLOURS[1], COLOURS[2]},
        {RENDER_BACKGROUND, RENDER_BACKGROUND, COLOURS[2]},
        {RENDER_BACKGROUND, COLOURS[1], RENDER_BACKGROUND},
    };
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(colourAt(r, i), expected[r][i]) << "row " << r << " quad " << i;
}
