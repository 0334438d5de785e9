#include "tween/TweenFixture.h"

#include "scene/GlScene.h"
#include "scene/display/Quad.h"
#include "tween/FullTween.h"
#include "tween/easing/Ease.h"

#include <cmath>

namespace tween::test {
namespace {

class SceneTweenPicture : public TweenFixture {};

// A scene-graph quad tweened in position, alpha and rotation, drawn by a real
// (headless) GL context half-way through: the picture shows it in between.
TEST_F(SceneTweenPicture, HalfWayTheQuadIsDrawnBetweenItsEnds) {
    scene_test::GlScene scene(64, 64);
    auto quad = std::make_shared<scene::display::Quad>(16, 16, 0xFF0000);
    quad->setY(20);
    scene.stage->addChild(quad);

    FullTween::to(Value(quad), 1,
                  obj({{"x", 40},
                       {"alpha", 0.5},
                       {"rotation", M_PI / 2},
                       {"ease", Value(std::make_shared<easing::Ease>())}}));
    frame(500);
    EXPECT_NEAR(quad->x(), 20, 0.5);
    EXPECT_NEAR(quad->alpha(), 0.75, 0.01);
    EXPECT_NEAR(quad->rotation(), M_PI / 4, 0.01);

    auto& shot = scene.renderFrame(0x000000);
    scene.save("tween-halfway.png");
    // Turned by a quarter about its top-left corner at (20, 20), the quad's centre
    // lies at (20, 31.3); drawn at alpha 0.75 over black.
    const uint32_t centre = shot.getPixel32(20, 31);
    EXPECT_NEAR(scene_test::red(centre), 191, 12);
    EXPECT_LT(scene_test::green(centre), 20);
    // Where it started and where it will end, nothing is drawn yet.
    EXPECT_LT(scene_test::red(shot.getPixel32(8, 28)), 20);
    EXPECT_LT(scene_test::red(shot.getPixel32(52, 28)), 20);
}

} // namespace
} // namespace tween::test
