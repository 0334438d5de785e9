// The wait indicator turns 0.1 radian per frame on the stage, and only there.
#include "../PopupsTestKit.h"

#include "popups/view/Loading.h"
#include "scene/display/Image.h"

#include <cmath>
#include <numbers>

using popups::view::Loading;

namespace {

using LoadingTest = popupstest::PopupsFixture;

TEST_F(LoadingTest, KeepsItsCornerAtTheOriginAndStandsStillOffTheStage) {
    auto loading = std::make_shared<Loading>();
    const auto& image = loading->image();
    EXPECT_EQ(loading->numChildren(), 1);
    // Pivot and position are the same half width, so the unturned picture's left edge lies at x -
    // pivotX = 0 while it turns about its middle.
    EXPECT_EQ(image->pivotX(), image->width() / 2);
    EXPECT_EQ(image->x(), image->width() / 2);
    EXPECT_EQ(image->y(), image->height() / 2);
    frames(5);
    EXPECT_EQ(image->rotation(), 0);
    EXPECT_FALSE(loading->hasEventListener("enterFrame"));
}

TEST_F(LoadingTest, TurnsPerFrameWrapsAndRestartsFromZero) {
    auto loading = std::make_shared<Loading>();
    auto holder = std::make_shared<scene::display::Sprite>();
    top->addChild(loading);
    holder->addChild(loading); // added again, now through an ancestor: one handler
    top->addChild(holder);
    frames(10);
    EXPECT_NEAR(loading->image()->rotation(), 1.0, 1e-9);
    // Ten frames and 22 more add up to 3.2 radians, which is past pi, so the rotation reads back
    // wrapped: 3.2 - 6.283 is about -3.083.
    frames(22);
    EXPECT_NEAR(loading->image()->rotation(), 3.2 - 2 * std::numbers::pi, 1e-9);

    // Only the ancestor leaves the stage; the indicator keeps its parent, yet it must still drop
    // its frame handler and go back to zero.
    holder->removeFromParent();
    EXPECT_EQ(loading->image()->rotation(), 0);
    EXPECT_FALSE(loading->hasEventListener("enterFrame"));
    frames(3);
    EXPECT_EQ(loading->image()->rotation(), 0);
    top->addChild(loading);
    frames(1);
    EXPECT_NEAR(loading->image()->rotation(), 0.1, 1e-9);
}

} // namespace
