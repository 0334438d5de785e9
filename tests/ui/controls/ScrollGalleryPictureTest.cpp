// The scrolling list drawn by a real (headless) GL context: at rest, pulled past
// its top, and in the middle of a throw with its bar shown.
#include "ui/controls/ScrollGallery.h"

#include "scene/GlScene.h"
#include "scene/animation/Juggler.h"
#include "ui/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

using ui_test::ScrollGallery;

using ui_test::rgb;

// Renders the gallery through a GL scene and compares single pixels of the frame with the
// gallery's colours. Each test runs a frame before it scrolls or draws, and time moves on only
// when frames() advances the driver's juggler. The scene is declared ahead of the gallery because
// the gallery builds a font texture and needs a current driver for it.
class ScrollGalleryPicture : public testing::Test {
  protected:
    ScrollGalleryPicture() { scene.stage->addChild(gallery.root); }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            scene.driver->mainJuggler().advanceTime(1.0 / 60);
    }

    scene_test::GlScene scene{220, 220};
    ScrollGallery gallery;
};

TEST_F(ScrollGalleryPicture, AtRestTheRowsStartBelowThePaddingAndTheBarIsHidden) {
    frames(1);
    auto& shot = scene.renderFrame(0x101010);
    scene.save("ui-scroll-at-rest.png");
    EXPECT_EQ(rgb(shot, 20, ScrollGallery::Y + 2), ScrollGallery::BACKGROUND);
    EXPECT_EQ(rgb(shot, 20, ScrollGallery::rowTop(0) + 2), ScrollGallery::ROW);
    EXPECT_EQ(rgb(shot, 20, ScrollGallery::rowTop(1) - 2), ScrollGallery::BACKGROUND); // the gap
    EXPECT_EQ(rgb(shot, 20, 215), 0x101010u);                  // clipped below the window
    // The rows end at 10 + 4 + 180 = 194 and the window at 210, so 205 lies in the strip a shown
    // bar would cover.
    EXPECT_EQ(rgb(shot, 205, 100), ScrollGallery::BACKGROUND); // no bar
}

TEST_F(ScrollGalleryPicture, PulledPastItsTopTheBackgroundShowsAbove) {
    frames(1);
    gallery.list->setVerticalScrollPosition(-40);
    frames(1);
    auto& shot = scene.renderFrame(0x101010);
    scene.save("ui-scroll-pulled.png");
    EXPECT_EQ(rgb(shot, 20, ScrollGallery::Y + 30), ScrollGallery::BACKGROUND);
    // Row 0 starts at 14 when at rest; position -40 moves it down to 54, and the probe reads 56.
    EXPECT_EQ(rgb(shot, 20, ScrollGallery::rowTop(0) + 40 + 2), ScrollGallery::ROW);
    EXPECT_EQ(rgb(shot, 20, 215), 0x101010u);
}

TEST_F(ScrollGalleryPicture, MidThrowTheBarShowsWhereTheListIs) {
    frames(1);
    gallery.list->scrollToPosition(NAN, 500, 1);
    frames(20);
    const double position = gallery.list->verticalScrollPosition();
    ASSERT_GT(position, 0);
    ASSERT_LT(position, 500);
    auto& shot = scene.renderFrame(0x101010);
    scene.save("ui-scroll-mid-throw.png");
    auto* bar = dynamic_cast<scene::display::DisplayObject*>(gallery.list->verticalScrollBarInstance().get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->alpha(), 1);
    // The thumb sits down the track in proportion to the position.
    const double travel = bar->height() - 4;
    const double maximum = gallery.list->maxVerticalScrollPosition();
    // Thirty rows, 29 gaps and the padding make 964 of content, so the maximum is 764. With a
    // travel of 196 the thumb is 200 * 196 / 964, about 40 long, and the other 156 is covered in
    // proportion to the position.
    const double thumbY =
        ScrollGallery::Y + 2 + (travel - 200 * travel / (maximum + 200)) * position / maximum;
    EXPECT_EQ(rgb(shot, ScrollGallery::X + bar->x() + bar->width() / 2, thumbY + 4), ScrollGallery::THUMB);
}

} // namespace
