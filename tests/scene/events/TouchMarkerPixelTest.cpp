// The simulated-multitouch marker drawn by a real OpenGL ES context (headless)
// on mid grey and kept as a PNG under the build folder: two rings mirrored
// through the centre, each a translucent white disc with a white edge inside a
// faint dark outline.
#include "scene/GlScene.h"
#include "scene/events/TouchMarker.h"

#include <algorithm>

namespace {

using scene::events::TouchMarker;
using scene_test::GlScene;
using scene_test::red;

constexpr uint32_t GREY = 0x808080;

// The lightest and darkest red along the row through (cx, cy) from `from` to
// `to` pixels right of the centre.
std::pair<int, int> extremes(const platform::display::BitmapData& shot, int cx, int cy, int from, int to) {
    int light = 0, dark = 255;
    for (int d = from; d <= to; ++d) {
        light = std::max(light, red(shot.getPixel32(cx + d, cy)));
        dark = std::min(dark, red(shot.getPixel32(cx + d, cy)));
    }
    return {light, dark};
}

TEST(TouchMarkerPixels, TwoRingsMirroredThroughTheCentre) {
    GlScene scene(96, 48);
    auto marker = TouchMarker::create();
    scene.stage->addChild(marker);
    marker->moveCenter(48, 24);
    marker->moveMarker(24, 24);
    EXPECT_EQ(marker->mockX(), 72);
    EXPECT_EQ(marker->mockY(), 24);

    auto& shot = scene.renderFrame(GREY);
    scene.save("touch-marker.png");
    for (int cx : {24, 72}) {
        SCOPED_TRACE(cx);
        // The disc: white at 0.4 over grey.
        EXPECT_NEAR(red(shot.getPixel32(cx, 24)), 128 + 0.4 * 127, 8);
        EXPECT_NEAR(red(shot.getPixel32(cx - 6, 24 + 5)), 128 + 0.4 * 127, 8);
        // The white edge at radius 12, the dark outline just outside it.
        EXPECT_GT(extremes(shot, cx, 24, 11, 12).first, 225);
        EXPECT_LT(extremes(shot, cx, 24, 13, 14).second, 110);
        // Beyond the ring the background is untouched.
        EXPECT_EQ(red(shot.getPixel32(cx, 24 - 17)), 128);
        EXPECT_EQ(red(shot.getPixel32(cx + 16, 24 + 16)), 128);
    }
    EXPECT_EQ(red(shot.getPixel32(48, 24)), 128);

    marker->dispose();
}

} // namespace
