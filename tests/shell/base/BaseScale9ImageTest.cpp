/*
 * Checks how the image derives its nine-slice grid from the texture size and what the grid does to
 * the drawn quads. Solid textures are enough, since only sizes and vertex positions are read.
 */
#include "shell/base/BaseScale9Image.h"

#include "scene/RenderTestKit.h"
#include "scene/display/QuadBatch.h"
#include "ui/UiTestKit.h"
#include "ui/textures/Scale9Textures.h"

#include <gtest/gtest.h>

namespace {

using shell::base::BaseScale9Image;

TEST(BaseScale9Image, StretchesOnlyTheTwoByTwoMiddle) {
    ui_test::UiScene scene;
    struct Case {
        double width, height;
        platform::geom::Rectangle grid;
    };
    // The origin is size / 2 - 1 on each axis: 40 by 20 gives 19 and 9, a width of 15 gives 6.5,
    // and 2 by 2 gives 0, where the middle is the whole texture.
    for (const Case& c :
         {Case{40, 20, {19, 9, 2, 2}}, Case{15, 30, {6.5, 14, 2, 2}}, Case{2, 2, {0, 0, 2, 2}}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        BaseScale9Image image(scene_test::solidTexture(int(c.width), int(c.height)));
        const platform::geom::Rectangle& grid = image.textures()->scale9Grid();
        EXPECT_EQ(grid.x, c.grid.x);
        EXPECT_EQ(grid.y, c.grid.y);
        EXPECT_EQ(grid.width, 2);
        EXPECT_EQ(grid.height, 2);
        EXPECT_EQ(image.textureScale(), 1);
    }
}

TEST(BaseScale9Image, CornersKeepTheirSizeWhenStretched) {
    ui_test::UiScene scene;
    auto image = std::make_shared<BaseScale9Image>(scene_test::solidTexture(40, 20));
    image->setWidth(200);
    image->setHeight(100);
    image->validate();
    const auto& vertices = image->batch()->vertexData();
    ASSERT_EQ(image->batch()->numQuads(), 9);
    // Of nine quads in a three by three grid, these four are the corners. Each quad has four
    // vertices, the first and last lying diagonally opposite, so quad 8 is measured from vertices
    // 32 and 35.
    for (int32_t corner : {0, 2, 6, 8}) {
        SCOPED_TRACE(corner);
        platform::geom::Point a, d;
        vertices.getPosition(corner * 4, a);
        vertices.getPosition(corner * 4 + 3, d);
        EXPECT_EQ(d.x - a.x, 19);
        EXPECT_EQ(d.y - a.y, 9);
    }
}

TEST(BaseScale9Image, KeepsAGivenTextureScale) {
    ui_test::UiScene scene;
    BaseScale9Image image(scene_test::solidTexture(40, 20), 2);
    EXPECT_EQ(image.textureScale(), 2);
    // The scale multiplies the size of the texture: 40 * 2 = 80.
    EXPECT_EQ(image.width(), 80);
}

} // namespace
