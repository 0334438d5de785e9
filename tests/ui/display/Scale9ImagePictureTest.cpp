#include "ui/display/Scale9Image.h"

#include "scene/GlScene.h"
#include "scene/textures/Texture.h"

#include <gtest/gtest.h>

namespace {

using platform::geom::Rectangle;
using scene_test::blue;
using scene_test::green;
using scene_test::red;
using ui::display::Scale9Image;
using ui::textures::Scale9Textures;

// A 32 x 32 panel: red 8-pixel corners, a blue 8-pixel frame between them and a
// white centre with a grey cross, so that stretching shows where each piece went.
std::shared_ptr<platform::display::BitmapData> panelBitmap() {
    auto bitmap = std::make_shared<platform::display::BitmapData>(32, 32, true, 0xFF2040C0);
    bitmap->fillRect(Rectangle(8, 8, 16, 16), 0xFFFFFFFF);
    bitmap->fillRect(Rectangle(15, 8, 2, 16), 0xFF808080);
    bitmap->fillRect(Rectangle(8, 15, 16, 2), 0xFF808080);
    for (const auto& corner :
         {Rectangle(0, 0, 8, 8), Rectangle(24, 0, 8, 8), Rectangle(0, 24, 8, 8), Rectangle(24, 24, 8, 8)})
        bitmap->fillRect(corner, 0xFFE02020);
    return bitmap;
}

// Nine-slice images at several sizes (one narrower than its borders), tinted, and
// with texture scale 2, drawn by a real GL context.
TEST(Scale9ImagePicture, CornersKeepTheirSizeAtEverySize) {
    scene_test::GlScene scene(320, 200);
    const Rectangle grid(8, 8, 16, 16);
    auto textures = std::make_shared<Scale9Textures>(
        scene::textures::Texture::fromBitmapData(panelBitmap(), false), &grid);

    auto place = [&](double x, double y, double w, double h) {
        auto image = std::make_shared<Scale9Image>(textures);
        image->setX(x);
        image->setY(y);
        image->setWidth(w);
        image->setHeight(h);
        scene.stage->addChild(image);
        return image;
    };
    place(10, 10, 60, 40);
    place(90, 10, 220, 50);
    place(10, 70, 12, 110); // narrower than its two 8-pixel borders
    place(40, 70, 110, 110)->setColor(0x40FF40);
    auto scaled = place(170, 70, 140, 110);
    scaled->setTextureScale(2);

    auto& shot = scene.renderFrame(0x101010);
    scene.save("ui-scale9-images.png");

    // Corners stay 8 x 8 and red; the frame is blue; the centre white.
    EXPECT_GT(red(shot.getPixel32(13, 13)), 200);
    EXPECT_GT(blue(shot.getPixel32(40, 13)), 150);
    EXPECT_GT(red(shot.getPixel32(20, 25)), 200);        // centre of the first image
    EXPECT_GT(red(shot.getPixel32(305, 55)), 200);       // bottom-right corner of the wide image
    EXPECT_GT(blue(shot.getPixel32(200, 14)), 150);      // its stretched top edge
    EXPECT_EQ(red(shot.getPixel32(25, 120)) < 40, true); // background right of the narrow one
    EXPECT_GT(red(shot.getPixel32(15, 73)), 200);        // the narrow one: its corners meet
    // The tint multiplies: the white centre turns green, the red corners dark.
    const uint32_t tinted = shot.getPixel32(70, 100);
    EXPECT_GT(green(tinted), 200);
    EXPECT_LT(red(tinted), 90);
    // At texture scale 2 the corners are 16 wide.
    EXPECT_GT(red(shot.getPixel32(184, 84)), 200);
    EXPECT_GT(blue(shot.getPixel32(220, 78)), 150);
    EXPECT_GT(green(shot.getPixel32(200, 100)), 200);
}

} // namespace
