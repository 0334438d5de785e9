#include "ui/controls/LayoutGroup.h"

#include "scene/GlScene.h"
#include "scene/display/Quad.h"
#include "scene/textures/Texture.h"
#include "ui/display/Scale9Image.h"
#include "ui/layout/HorizontalLayout.h"
#include "ui/layout/HorizontalLayoutData.h"
#include "ui/layout/TiledRowsLayout.h"
#include "ui/layout/VerticalLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::geom::Rectangle;
using scene::display::Quad;
using scene_test::blue;
using scene_test::green;
using scene_test::red;
using ui::controls::LayoutGroup;

// A control that fills its size with one colour; its natural size is given.
class Swatch : public ui::core::UIControl {
  public:
    Swatch(double width, double height, uint32_t color) : mWidth(width), mHeight(height), mColor(color) {}

  protected:
    void initialize() override {
        mQuad = std::make_shared<Quad>(mWidth, mHeight, mColor);
        addChild(mQuad);
    }
    void draw() override {
        setSizeInternal(mWidth, mHeight, false);
        mQuad->setWidth(actualWidth);
        mQuad->setHeight(actualHeight);
    }

  private:
    double mWidth, mHeight;
    uint32_t mColor;
    std::shared_ptr<Quad> mQuad;
};

std::shared_ptr<ui::display::Scale9Image> panel() {
    auto bitmap = std::make_shared<platform::display::BitmapData>(32, 32, true, 0xFF303848);
    bitmap->fillRect(Rectangle(6, 6, 20, 20), 0xFF505a70);
    static const Rectangle grid(8, 8, 16, 16);
    auto textures = std::make_shared<ui::textures::Scale9Textures>(
        scene::textures::Texture::fromBitmapData(bitmap, false), &grid);
    return std::make_shared<ui::display::Scale9Image>(textures);
}

// A row, a justified column and a clipped toolbox-like grid, laid out and drawn
// by a real GL context.
TEST(LayoutGroupPicture, RowColumnAndClippedGridStayInsideTheirGroups) {
    scene_test::GlScene scene(480, 320);

    auto row = std::make_shared<LayoutGroup>();
    auto rowLayout = std::make_shared<ui::layout::HorizontalLayout>();
    rowLayout->setVerticalAlign("middle");
    rowLayout->setGap(10);
    rowLayout->setPadding(10);
    row->setLayout(rowLayout);
    row->setBackgroundSkin(std::make_shared<Quad>(10, 10, 0x404040));
    row->setWidth(460);
    row->setX(10);
    row->setY(10);
    row->addChild(std::make_shared<Quad>(60, 30, 0xE03030));
    auto stretch = std::make_shared<Swatch>(10, 20, 0x30C040);
    stretch->setLayoutData(std::make_shared<ui::layout::HorizontalLayoutData>(100));
    row->addChild(stretch);
    row->addChild(std::make_shared<Quad>(40, 60, 0x3050E0));

    auto column = std::make_shared<LayoutGroup>();
    auto columnLayout = std::make_shared<ui::layout::VerticalLayout>();
    columnLayout->setHorizontalAlign("justify");
    columnLayout->setGap(6);
    columnLayout->setPadding(8);
    column->setLayout(columnLayout);
    column->setBackgroundSkin(std::make_shared<Quad>(10, 10, 0x404040));
    column->setWidth(140);
    column->setX(10);
    column->setY(100);
    for (const auto& [w, h, color] :
         {std::tuple{30.0, 20.0, 0xE0A030u}, {100.0, 30.0, 0x30C0C0u}, {60.0, 25.0, 0xC030C0u}})
        column->addChild(std::make_shared<Quad>(w, h, color));

    auto grid = std::make_shared<LayoutGroup>();
    auto tiles = std::make_shared<ui::layout::TiledRowsLayout>();
    tiles->setGap(20);
    tiles->setPaddingTop(20);
    tiles->setPaddingBottom(20);
    tiles->setUseSquareTiles(false);
    grid->setLayout(tiles);
    grid->setBackgroundSkin(panel());
    grid->setClipContent(true);
    grid->setSize(300, 200);
    grid->setX(170);
    grid->setY(100);
    const uint32_t colors[] = {0xF0F040, 0xF08040, 0x40F0F0, 0xF040F0};
    for (int i = 0; i < 12; ++i)
        grid->addChild(std::make_shared<Quad>(30 + (i * 7) % 21, 50 - (i * 11) % 21, colors[i % 4]));

    for (const auto& group : {row, column, grid}) {
        scene.stage->addChild(group);
        group->validate();
    }

    // The row: middle-aligned, the percent item takes what is left.
    EXPECT_EQ(row->height(), 80);
    EXPECT_EQ(stretch->width(), 460 - 20 - 20 - 60 - 40);
    EXPECT_EQ(stretch->y(), 30);
    // The column: every item as wide as the inside.
    for (int i = 0; i < column->numChildren(); ++i)
        EXPECT_NEAR(column->getChildAt(i)->width(), 140 - 16, 1e-9);
    // The grid: 4 columns of 50 with gaps of 20, centred; 3 rows, the last cut off.
    EXPECT_EQ(grid->height(), 200);

    auto& shot = scene.renderFrame(0x101010);
    scene.save("ui-layout-groups.png");

    EXPECT_GT(green(shot.getPixel32(10 + 250, 10 + 40)), 150);             // the stretched item
    EXPECT_GT(blue(shot.getPixel32(10 + 440, 10 + 40)), 150);              // the last item of the row
    EXPECT_GT(red(shot.getPixel32(10 + 40, 100 + 8 + 20 + 6 + 10)), 0x20); // justified column item
    // Nothing escapes the clipped grid: below it is the bare background.
    for (int x = 170; x < 470; x += 10)
        EXPECT_EQ(shot.getPixel32(x, 305) & 0xFFFFFF, 0x101010u) << x;
    // The panel shows between tiles.
    EXPECT_EQ(shot.getPixel32(170 + 3, 100 + 3) & 0xFFFFFF, 0x303848u);
}

} // namespace
