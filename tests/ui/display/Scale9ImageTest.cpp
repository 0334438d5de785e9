/*
 * Checks a nine-slice image: its corners keep their size while the edges and centre stretch to the
 * size that was set. Most cases set a size, validate, and compare the quads in the image's batch,
 * written as text by a helper. An image off the stage is validated by hand; on the stage, changes
 * wait in the scene's queue for the next frame. Other cases cover bounds, changing textures and
 * hit tests.
 */
#include "ui/display/Scale9Image.h"

#include "platform/lang/Error.h"
#include "scene/RenderTestKit.h"
#include "scene/display/QuadBatch.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::geom::Rectangle;
using ui::display::Scale9Image;
using ui::textures::Scale9Textures;

// Every quad of the image's batch as "x,y wxh".
std::vector<std::string> quadsOf(const Scale9Image& image) {
    std::vector<std::string> quads;
    const auto& vertices = image.batch()->vertexData();
    for (int32_t q = 0; q < image.batch()->numQuads(); ++q) {
        platform::geom::Point a, d;
        // A quad takes four vertices in a row. The first and the fourth are opposite corners, so
        // their difference is the width and height.
        vertices.getPosition(q * 4, a);
        vertices.getPosition(q * 4 + 3, d);
        auto text = [](double v) {
            std::string s = std::to_string(v);
            // std::to_string writes six decimals: "7.500000" becomes "7.5", and "10.000000"
            // becomes "10." and then "10". The point stops the stripping, so the zero of 10
            // survives.
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        quads.push_back(text(a.x) + "," + text(a.y) + " " + text(d.x - a.x) + "x" + text(d.y - a.y));
    }
    return quads;
}

class Scale9ImageTest : public testing::Test {
  protected:
    std::shared_ptr<Scale9Textures> texturesWith(const Rectangle& grid) {
        return std::make_shared<Scale9Textures>(texture, &grid);
    }

    ui_test::UiScene scene;
    // Must be declared before the textures below, whose initializer reads it.
    scene::textures::TexturePtr texture = scene_test::solidTexture(30, 30);
    // The grid cuts the 30 x 30 texture into nine pieces of 10 x 10.
    std::shared_ptr<Scale9Textures> textures = texturesWith({10, 10, 10, 10});
};

TEST_F(Scale9ImageTest, CornersKeepTheirSizeAndTheRestStretches) {
    auto image = std::make_shared<Scale9Image>(textures);
    EXPECT_EQ(image->width(), 30);
    image->setWidth(100);
    image->setHeight(50);
    // Off the stage no queue draws the image, so the quads are brought up to date by hand.
    image->validate();
    // Quads are listed row by row. The middle column gets 100 - 2 * 10 = 80 and the middle row 50
    // - 2 * 10 = 30.
    EXPECT_EQ(quadsOf(*image),
              (std::vector<std::string>{"0,0 10x10", "10,0 80x10", "90,0 10x10", "0,10 10x30", "10,10 80x30",
                                        "90,10 10x30", "0,40 10x10", "10,40 80x10", "90,40 10x10"}));
    // The borders double to 20 while the size stays, so quad 4, the centre, shrinks to 100 - 40 =
    // 60 by 50 - 40 = 10.
    image->setTextureScale(2);
    EXPECT_EQ(image->width(), 100);
    image->validate();
    EXPECT_EQ(quadsOf(*image)[4], "20,20 60x10");
}

TEST_F(Scale9ImageTest, NarrowerThanItsBordersTheBordersShareTheWidth) {
    auto image = std::make_shared<Scale9Image>(textures);
    image->setHeight(30);
    // At 15 the two 10-pixel borders shrink to 7.5 each. At 20 they just fit and leave the centre
    // no width. Both give two columns and six quads, as empty pieces are not drawn.
    for (double width : {15.0, 20.0}) {
        image->setWidth(width);
        image->validate();
        const std::string half = width == 15 ? "7.5" : "10";
        EXPECT_EQ(quadsOf(*image),
                  (std::vector<std::string>{"0,0 " + half + "x10", half + ",0 " + half + "x10",
                                            "0,10 " + half + "x10", half + ",10 " + half + "x10",
                                            "0,20 " + half + "x10", half + ",20 " + half + "x10"}))
            << width;
    }
}

TEST_F(Scale9ImageTest, AGridWithoutALeftBorderDrawsNoLeftColumn) {
    // The grid starts at x = 0, so the left column has no width: two columns by three rows remain.
    auto image = std::make_shared<Scale9Image>(texturesWith({0, 10, 20, 10}));
    image->validate();
    EXPECT_EQ(quadsOf(*image).size(), 6u);
}

TEST_F(Scale9ImageTest, BoundsAreItsSizeAndTexturesKeepTheSizeUntilReadjusted) {
    auto image = std::make_shared<Scale9Image>(textures);
    image->setWidth(100);
    // Scale does not enter width() or the bounds in the image's own space; the stage sees 100 * 3
    // = 300.
    image->setScaleX(3);
    EXPECT_EQ(image->width(), 100);
    EXPECT_EQ(image->getBounds(image.get()).toString(), Rectangle(0, 0, 100, 30).toString());
    scene.stage().addChild(image);
    EXPECT_EQ(image->getBounds(&scene.stage()).toString(), Rectangle(0, 0, 300, 30).toString());

    const Rectangle smallGrid(5, 5, 5, 5);
    auto bigger = std::make_shared<Scale9Textures>(scene_test::solidTexture(40, 60), &smallGrid);
    image->setTextures(bigger);
    // New textures leave the size alone. readjustSize() then takes over the new texture's 40 x 60.
    EXPECT_EQ(image->width(), 100);
    image->readjustSize();
    EXPECT_EQ(image->width(), 40);
    EXPECT_EQ(image->height(), 60);
    // Null is refused before anything is replaced, so the previous textures stay.
    EXPECT_THROW(image->setTextures(nullptr), platform::lang::IllegalOperationError);
    EXPECT_EQ(image->textures(), bigger);
}

TEST_F(Scale9ImageTest, OnTheStageChangesAreDrawnByTheNextPassOnce) {
    auto image = std::make_shared<Scale9Image>(textures);
    scene.stage().addChild(image);
    EXPECT_EQ(image->depth(), 1);
    EXPECT_EQ(scene.queue()->queuedCount(), 1u);
    scene.frame();
    EXPECT_EQ(image->batch()->numQuads(), 9);
    image->setColor(0xFF0000);
    image->setWidth(60);
    // Two changes since the last frame still make one queue entry.
    EXPECT_EQ(scene.queue()->queuedCount(), 1u);
    scene.frame();
    EXPECT_EQ(image->batch()->getQuadColor(0), 0xFF0000u);
    EXPECT_EQ(quadsOf(*image)[2], "50,0 10x10");
}

TEST_F(Scale9ImageTest, HitsItsWholeAreaButNotWhenUntouchable) {
    auto image = std::make_shared<Scale9Image>(textures);
    EXPECT_EQ(image->hitTest({29, 29}), image.get());
    // The right edge is exclusive: x = 30 already lies outside a width of 30.
    EXPECT_EQ(image->hitTest({30, 0}), nullptr);
    image->setTouchable(false);
    EXPECT_EQ(image->hitTest({1, 1}, true), nullptr);
}

} // namespace
