/*
 * Checks what a Quad and an Image hold in their four vertices: positions, colours with alpha, and
 * texture coordinates. Most expectations copy the vertices into a separate VertexData and read
 * them back there, which also shows what the copy itself changes, such as alpha mode or mapping
 * into an atlas. The index-based checks rely on one corner order: top left, top right, bottom
 * left, bottom right. Image tests declare their RecordingDriver before the textures and images, so
 * it is destroyed after them. Rejected arguments are compared as text through errorText, which
 * gives "no error" when nothing is thrown.
 */
#include "scene/display/Quad.h"
#include "scene/display/Image.h"

#include "platform/display3D/Texture.h"
#include "scene/RenderTestKit.h"
#include "scene/SceneTestObjects.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/SubTexture.h"
#include "scene/textures/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using scene::display::Image;
using scene::display::Quad;
using scene::textures::Texture;
using scene::utils::VertexData;
using scene_test::errorText;
using scene_test::Group;
using scene_test::RecordingDriver;

namespace {

// The positions of `count` copied vertices.
std::vector<Point> positions(const VertexData& data) {
    // getPosition writes into a Point it is handed, so the vector must have its full size before
    // the loop starts.
    std::vector<Point> result(static_cast<size_t>(data.numVertices()));
    for (int i = 0; i < data.numVertices(); ++i)
        data.getPosition(i, result[static_cast<size_t>(i)]);
    return result;
}

// The tolerance is absolute, which suits coordinates of at most a few hundred. A NaN makes its
// comparison false and so counts as not near.
bool near(const Point& p, double x, double y) {
    return std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9;
}

} // namespace

TEST(Quad, DefaultQuadIsOpaqueWhiteAndUntinted) {
    Quad quad(100, 50);
    VertexData copy(4);
    quad.copyVertexDataTo(copy);
    const auto p = positions(copy);
    // Corners run row by row, not around the outline: index 2 is bottom left (0, 50) and index 3
    // is bottom right (100, 50).
    EXPECT_TRUE(near(p[0], 0, 0) && near(p[1], 100, 0) && near(p[2], 0, 50) && near(p[3], 100, 50));
    EXPECT_FALSE(copy.tinted());
    EXPECT_FALSE(quad.tinted());
    EXPECT_TRUE(quad.premultipliedAlpha());
    EXPECT_EQ(quad.color(), 0xFFFFFFu);

    EXPECT_EQ(errorText([] { Quad(0, 10); }),
              "ArgumentError: Invalid size: width and height must not be zero");
    EXPECT_EQ(errorText([] { Quad(10, 0); }),
              "ArgumentError: Invalid size: width and height must not be zero");
    // Only an exact zero is refused. A negative width and a fraction of a pixel are both valid
    // sizes.
    EXPECT_EQ(errorText([] { Quad(-10, 0.5); }), "no error");
}

// Untinted means white at full alpha everywhere. A colour, the object's alpha or the alpha of a
// single vertex is enough to make the quad tinted, and undoing it must clear the state again.
TEST(Quad, TintFollowsColourAndAlpha) {
    Quad red(10, 10, 0xFF0000);
    EXPECT_TRUE(red.tinted());
    red.setColor(0xFFFFFF);
    EXPECT_FALSE(red.tinted());
    red.setAlpha(0.5);
    EXPECT_TRUE(red.tinted());
    red.setColor(0xFFFFFF); // the object's alpha still counts
    EXPECT_TRUE(red.tinted());
    red.setAlpha(1.0);
    EXPECT_FALSE(red.tinted());
    // Alpha is limited to 1, so 2.0 reads back as 1.0 and leaves the quad untinted.
    red.setAlpha(2.0);
    EXPECT_EQ(red.alpha(), 1.0);
    EXPECT_FALSE(red.tinted());

    Quad white(10, 10);
    white.setVertexAlpha(2, 0.5);
    EXPECT_TRUE(white.tinted());
    EXPECT_EQ(white.getVertexColor(2), 0xFFFFFFu);
    VertexData copy(4, true);
    white.copyVertexDataTo(copy);
    // A vertex takes eight values, with its colour after x and y, so the colour of vertex 2 starts
    // at 2 * 8 + 2 = 18. The copy was made with premultiplied alpha, hence white at alpha 0.5 is
    // stored as 0.5 four times.
    EXPECT_EQ(std::vector<double>(copy.rawData().begin() + 18, copy.rawData().begin() + 22),
              std::vector<double>({0.5, 0.5, 0.5, 0.5}));
    white.setVertexAlpha(2, 1.0);
    EXPECT_FALSE(white.tinted());
    white.setVertexColor(1, 0x00FF00);
    EXPECT_TRUE(white.tinted());
    // Valid vertex indices are 0 to 3. Only the ten letters of the error's name are compared, so
    // its message may change freely.
    EXPECT_EQ(errorText([&] { white.setVertexColor(4, 0); }).substr(0, 10), "RangeError");
}

TEST(Quad, BoundsWithAndWithoutAMatrix) {
    auto parent = Group::make();
    auto quad = std::make_shared<Quad>(100, 50);
    parent->addChild(quad);
    EXPECT_TRUE(quad->getBounds(quad.get()).equals(Rectangle(0, 0, 100, 50)));
    quad->setX(10);
    quad->setY(20);
    quad->setPivotX(50);
    quad->setScaleX(2);
    // The pivot is subtracted before scaling: the left edge is 10 + (0 - 50) * 2 = -90 and the
    // width 100 * 2 = 200.
    EXPECT_TRUE(quad->getBounds(parent.get()).equals(Rectangle(-90, 20, 200, 50)));
    quad->setPivotX(0);
    quad->setScaleX(-1);
    // Mirrored, the quad runs from x = 10 down to -90. The bounds must still have their left edge
    // first and a positive width.
    EXPECT_TRUE(quad->getBounds(parent.get()).equals(Rectangle(-90, 20, 100, 50)));

    // A skew takes the general path; the shortcut must agree with it where both apply.
    auto skewed = std::make_shared<Quad>(100, 50);
    parent->addChild(skewed);
    skewed->setSkewX(0.3);
    skewed->setX(7);
    Matrix m;
    skewed->getTransformationMatrix(parent.get(), m);
    VertexData copy(4);
    skewed->copyVertexDataTo(copy);
    // The reference value is built by hand: the untransformed corners are copied and boxed through
    // the same matrix that getBounds has to apply.
    EXPECT_TRUE(skewed->getBounds(parent.get()).equals(copy.getBounds(&m)));
}

TEST(Image, TakesTheTexturesSizeAndPlainCoordinates) {
    RecordingDriver gpu;
    auto image = std::make_shared<Image>(scene_test::solidTexture(64, 32));
    EXPECT_EQ(image->width(), 64);
    EXPECT_EQ(image->height(), 32);
    EXPECT_EQ(image->smoothing(), "bilinear");
    // Coordinates are fractions of the texture, so they run from 0 to 1 whatever its size in
    // pixels.
    const Point coords[] = {image->getTexCoords(0), image->getTexCoords(1), image->getTexCoords(2),
                            image->getTexCoords(3)};
    EXPECT_TRUE(near(coords[0], 0, 0) && near(coords[1], 1, 0) && near(coords[2], 0, 1) &&
                near(coords[3], 1, 1));

    EXPECT_EQ(errorText([] { Image(nullptr); }), "ArgumentError: Texture cannot be null");
    EXPECT_EQ(errorText([&] { image->setTexture(nullptr); }), "ArgumentError: Texture cannot be null");
    EXPECT_EQ(errorText([&] { image->setSmoothing("linear"); }),
              "ArgumentError: Invalid smoothing mode: linear");
    // A refused mode must leave the earlier one in place.
    EXPECT_EQ(image->smoothing(), "bilinear");
    image->setSmoothing("none");
    EXPECT_EQ(image->smoothing(), "none");
}

TEST(Image, ATrimmedRegionIsPlacedInsideItsFrame) {
    RecordingDriver gpu;
    auto atlas = scene_test::solidTexture(128, 64);
    // The region is the lower right quarter of the atlas. The frame's negative offset puts it 2 to
    // the right and 3 down inside a box of 70 by 40, and that box gives the image its size.
    auto region = Texture::fromTexture(atlas, Rectangle(64, 32, 64, 32), Rectangle(-2, -3, 70, 40));
    auto image = std::make_shared<Image>(region);
    EXPECT_EQ(image->width(), 70);
    EXPECT_EQ(image->height(), 40);

    VertexData copy(4, true);
    image->copyVertexDataTo(copy);
    const auto p = positions(copy);
    // The copied corners enclose only the region's pixels: 2 + 64 = 66 and 3 + 32 = 35, not the
    // frame's 70 and 40.
    EXPECT_TRUE(near(p[0], 2, 3) && near(p[3], 66, 35));
    Point uv;
    copy.getTexCoords(0, uv);
    // The region's origin as a fraction of the atlas: 64 / 128 and 32 / 64.
    EXPECT_TRUE(near(uv, 0.5, 0.5));
    copy.getTexCoords(3, uv);
    EXPECT_TRUE(near(uv, 1, 1));
    // The image keeps the plain coordinates; only the copy is mapped.
    EXPECT_TRUE(near(image->getTexCoords(3), 1, 1));

    // Moved by a matrix as a whole.
    Matrix shift(1, 0, 0, 1, 100, 0);
    image->copyVertexDataTransformedTo(copy, 0, &shift);
    copy.getPosition(0, uv);
    // Here the point holds a position, not a texture coordinate: x is the frame offset 2 plus the
    // shift of 100.
    EXPECT_TRUE(near(uv, 102, 3));
}

TEST(Image, ANewTextureKeepsTheSizeUntilReadjusted) {
    RecordingDriver gpu;
    auto image = std::make_shared<Image>(scene_test::solidTexture(64, 32));
    image->setVertexAlpha(0, 0.5);
    image->setVertexColor(0, 0xFF0000);

    auto straight = std::make_shared<scene::textures::ConcreteTexture>(
        gpu.context().createTexture(16, 16, "bgra", false), "bgra", 16, 16, false, false);
    // The new texture does not use premultiplied alpha, so the vertex colours must be converted
    // along with it. Without that, the red of vertex 0 would stay at 0.5, darkened by its own
    // alpha.
    image->setTexture(straight);
    EXPECT_EQ(image->width(), 64);
    EXPECT_FALSE(image->premultipliedAlpha());
    VertexData copy(4);
    image->copyVertexDataTo(copy);
    EXPECT_EQ(copy.rawData()[2], 1.0); // red divided by its alpha again
    EXPECT_EQ(copy.getAlpha(0), 0.5);
    // Only this call takes over the 16 by 16 size, and it must leave the vertex colours alone.
    image->readjustSize();
    EXPECT_EQ(image->width(), 16);
    EXPECT_EQ(image->height(), 16);
    EXPECT_EQ(image->getVertexColor(0), 0xFF0000u);
}
