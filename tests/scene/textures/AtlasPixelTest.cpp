// Atlas regions on a real OpenGL ES 3.0 context: a picture file and its atlas
// XML, both made here, cut into a plain, a rotated and a trimmed region, drawn
// and read back.
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/XML.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/gpu/GpuTestKit.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureAtlas.h"
#include "scene/utils/VertexData.h"

#include <functional>

using platform::display::BitmapData;
using SceneTexture = scene::textures::Texture;
using scene::textures::TextureAtlas;

namespace {

// Every pixel of an image differs, so a region read the wrong way round shows.
using Picture = std::function<uint32_t(int x, int y)>;
const Picture PLAIN = [](int x, int y) {
    return 0xFF000040u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8;
};
const Picture TURNED = [](int x, int y) { return 0xFF008000u | uint32_t(x * 16) << 16 | uint32_t(y * 32); };
const Picture TRIMMED = [](int x, int y) { return 0xFFF00000u | uint32_t(x * 32) << 8 | uint32_t(y * 32); };

// The atlas file: "plain" 16 x 16 at (0, 0); "turned", a 16 x 8 image stored
// turned clockwise as 8 x 16 at (16, 0); "trimmed", the middle 8 x 8 of a
// 16 x 16 image (transparent around it) at (24, 0).
std::shared_ptr<platform::utils::ByteArray> atlasPng() {
    BitmapData atlas(32, 16, true, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            atlas.setPixel32(x, y, PLAIN(x, y));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            atlas.setPixel32(16 + (7 - y), x, TURNED(x, y));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            atlas.setPixel32(24 + x, y, TRIMMED(x + 4, y + 4));
    return platform::display::ImageCodec::encodePng(atlas);
}

const char* PIXEL_ATLAS_XML = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="atlas.png">
    <SubTexture name="plain" x="0" y="0" width="16" height="16"/>
    <SubTexture name="turned" x="16" y="0" width="8" height="16" rotated="true"/>
    <SubTexture name="trimmed" x="24" y="0" width="8" height="8" frameX="-4" frameY="-4" frameWidth="16" frameHeight="16"/>
</TextureAtlas>)";

class AtlasPixels : public ::testing::Test {
  protected:
    AtlasPixels() : host(test::HeadlessGl::makeHost()) {
        stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
        start();
    }
    ~AtlasPixels() override {
        driver.reset();
        scene::core::SceneDriver::setHandleLostContext(false);
    }

    // A driver of its own on the fixture's Stage3D, over a cleared back buffer.
    void start(bool handleLostContext = false) {
        driver.reset();
        scene::core::SceneDriver::setHandleLostContext(handleLostContext);
        driver = scene_test::driverOn(*host, stage3D, 64, 32);
        context().clear(0, 0, 0, 1);
    }

    platform::display3d::Context3D& context() { return *scene::core::SceneDriver::context(); }

    // Draws `texture` as an image would: a quad of the frame's size (or the
    // texture's) with the texture's coordinates, placed at (x, y).
    void draw(SceneTexture& texture, double x, double y) {
        const platform::geom::Rectangle* frame = texture.frame();
        const double w = frame ? frame->width : texture.width();
        const double h = frame ? frame->height : texture.height();
        scene::utils::VertexData quad(4);
        const double corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
        for (int i = 0; i < 4; ++i) {
            quad.setPosition(i, corners[i][0], corners[i][1]);
            quad.setTexCoords(i, corners[i][0] / w, corners[i][1] / h);
        }
        texture.adjustVertexData(quad, 0, 4);
        std::vector<gputest::Vertex> vertices(4);
        for (int i = 0; i < 4; ++i) {
            const double* v = &quad.rawData()[i * 8];
            vertices[i] = {v[0] + x, v[1] + y, 1, 1, 1, 1, v[6], v[7]};
        }
        gputest::QuadDrawer drawer(context());
        context().setTextureAt(0, texture.base());
        drawer.draw(
            drawer.program(gputest::IMAGE_VERTEX, gputest::imageFragment("<2d,clamp,nearest,mipnone>")),
            vertices, gputest::mvp(64, 32), false, true);
        context().setTextureAt(0, nullptr);
    }

    std::unique_ptr<platform::display3d::ManualStage3DHost> host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
};

} // namespace

TEST_F(AtlasPixels, RegionsComeBackAsTheImagesTheyWereCutFrom) {
    auto bitmap = platform::display::ImageCodec::decode(*atlasPng());
    ASSERT_NE(bitmap, nullptr);
    TextureAtlas atlas(SceneTexture::fromBitmapData(bitmap, false),
                       platform::lang::XML::parse(PIXEL_ATLAS_XML));
    auto plain = atlas.getTexture("plain");
    auto turned = atlas.getTexture("turned");
    auto trimmed = atlas.getTexture("trimmed");
    EXPECT_EQ(turned->width(), 16);
    EXPECT_EQ(turned->height(), 8);

    draw(*plain, 0, 0);
    draw(*turned, 16, 0);
    draw(*trimmed, 32, 0);
    const gputest::Readback pixels(context());

    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            ASSERT_TRUE(gputest::sameColour(pixels(x, y), PLAIN(x, y))) << "plain " << x << ", " << y;
            if (y < 8) {
                ASSERT_TRUE(gputest::sameColour(pixels(16 + x, y), TURNED(x, y)))
                    << "turned " << x << ", " << y;
            }
            // The trimmed image stands where it stood in the untrimmed one; the
            // rest of its frame is not drawn at all.
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            ASSERT_TRUE(gputest::sameColour(pixels(32 + x, y), inside ? TRIMMED(x, y) : 0xFF000000u))
                << "trimmed " << x << ", " << y;
        }
    EXPECT_TRUE(gputest::sameColour(pixels(16, 8), 0xFF000000u)); // below the turned image
}

TEST_F(AtlasPixels, RestoredAfterALostContext) {
    start(true);
    auto bitmap = platform::display::ImageCodec::decode(*atlasPng());
    TextureAtlas atlas(SceneTexture::fromBitmapData(bitmap, false),
                       platform::lang::XML::parse(PIXEL_ATLAS_XML));
    stage3D->simulateContextLoss();
    host->runPending();
    context().clear(0, 0, 0, 1);

    draw(*atlas.getTexture("turned"), 0, 0);
    const gputest::Readback pixels(context());
    EXPECT_TRUE(gputest::sameColour(pixels(0, 0), TURNED(0, 0)));
    EXPECT_TRUE(gputest::sameColour(pixels(15, 7), TURNED(15, 7)));
}
