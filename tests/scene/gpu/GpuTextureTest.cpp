// Texture formats and uploads on a real OpenGL ES 3.0 context.
#include "GpuTestKit.h"

#include "platform/display3D/AtfReader.h"
#include "platform/display3D/GlBackend.h"
#include "platform/display3D/RectangleTexture.h"
#include "platform/display3D/Stage3D.h"
#include "platform/display3D/Texture.h"
#include "platform/events/Event.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"

using namespace gputest;
using platform::utils::ByteArray;

namespace {

// ATF data with the short header and this project's body: per level a 32-bit
// little-endian length and the bytes.
ByteArray atf(uint8_t format, int log2w, int log2h, const std::vector<std::vector<uint8_t>>& levels) {
    // A ten-byte header: the signature, three zero bytes, the format, the base-2 logarithms of
    // width and height, and the level count. With one DXT1 block, atf(2, 2, 2, ...) describes a 4
    // x 4 texture in 10 + 4 + 8 = 22 bytes.
    std::vector<uint8_t> b = {'A',
                              'T',
                              'F',
                              0,
                              0,
                              0,
                              format,
                              static_cast<uint8_t>(log2w),
                              static_cast<uint8_t>(log2h),
                              static_cast<uint8_t>(levels.size())};
    for (const auto& level : levels) {
        const uint32_t n = static_cast<uint32_t>(level.size());
        // Lowest byte first, so a level of 8 bytes is preceded by 8, 0, 0, 0.
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<uint8_t>(n >> (8 * k)));
        b.insert(b.end(), level.begin(), level.end());
    }
    return ByteArray(std::move(b));
}

// One DXT1 block of a single 5:6:5 colour (every index 0).
std::vector<uint8_t> dxt1Block(uint16_t c565) {
    // The colour is stored twice, low byte first (0xf800 gives 0x00, 0xf8), as both endpoints of
    // the block. The four zero bytes are the indices, which select the first endpoint for all
    // sixteen pixels.
    return {static_cast<uint8_t>(c565),
            static_cast<uint8_t>(c565 >> 8),
            static_cast<uint8_t>(c565),
            static_cast<uint8_t>(c565 >> 8),
            0,
            0,
            0,
            0};
}

// A DXT5 block is an eight-byte alpha half followed by a DXT1-style colour half. Both alpha
// endpoints are equal and the alpha indices are 0, so all sixteen pixels get exactly `alpha`.
std::vector<uint8_t> dxt5Block(uint8_t alpha, uint16_t c565) {
    std::vector<uint8_t> b = {alpha, alpha, 0, 0, 0, 0, 0, 0};
    const auto colour = dxt1Block(c565);
    b.insert(b.end(), colour.begin(), colour.end());
    return b;
}

class GpuTexture : public ::testing::Test {
  protected:
    // The depth test is off and no blending is set, so a later quad replaces an earlier one. The
    // compressed test relies on this: its 0x80 alpha must arrive unmixed with the opaque red drawn
    // before it.
    GpuTexture() : context(test::HeadlessGl::makeContext()), drawer(*context) {
        context->configureBackBuffer(64, 64, 0, false);
        context->setDepthTest(false, "always");
        context->clear(0, 0, 0, 1);
    }

    // Stretches the texture over the whole back buffer and returns one pixel near the middle, so
    // it suits textures whose sampled area has one colour. `flags` must name the texture's format,
    // or the draw throws. The colour stream stays unbound because IMAGE_VERTEX reads only va0 and
    // va2.
    uint32_t drawAndRead(const std::shared_ptr<TextureBase>& texture, const char* flags) {
        context->setTextureAt(0, texture);
        drawer.draw(drawer.program(IMAGE_VERTEX, imageFragment(flags)), quad(0, 0, 64, 64, 1, 1, 1, 1),
                    mvp(64, 64), false, true);
        context->setTextureAt(0, nullptr);
        // With nearest sampling this pixel falls on texel 2 of a 4-wide texture (32.5 / 64 * 4 =
        // 2.03) and on texel 1 of a 3-wide one (1.52).
        return Readback(*context)(32, 32);
    }

    // Must stay declared before `drawer`: members are initialised in declaration order, and the
    // drawer keeps a reference to this context.
    std::shared_ptr<Context3D> context;
    QuadDrawer drawer;
};

} // namespace

TEST_F(GpuTexture, CompressedAtfDataOnTheGpuAndDecodedInSoftware) {
    // The cast is unchecked, so the fixture's context has to run on a GlBackend.
    auto& gl = static_cast<GlBackend&>(context->backend());
    // The switch is set before the textures are created, so creation, upload and drawing all run
    // under it. Both passes must give the same pixels with no tolerance.
    for (bool s3tc : {true, false}) {
        SCOPED_TRACE(s3tc ? "S3TC on the GPU" : "decoded on the CPU");
        gl.setS3tc(s3tc);
        // 4 x 4 pixels, two levels (4 x 4 and 2 x 2: one block each).
        auto dxt1 = context->createTexture(4, 4, "compressed", false);
        // 0xf800 has all five red bits set and the others clear, so it expands to exactly
        // 0xff0000. In the DXT5 case below, 0x07e0 does the same for the six green bits.
        dxt1->uploadCompressedTextureFromByteArray(atf(2, 2, 2, {dxt1Block(0xf800), dxt1Block(0xf800)}), 0);
        EXPECT_TRUE(sameColour(drawAndRead(dxt1, "<2d,clamp,nearest,mipnone,dxt1>"), 0xffff0000, 0));

        auto dxt5 = context->createTexture(4, 4, "compressedAlpha", false);
        dxt5->uploadCompressedTextureFromByteArray(atf(4, 2, 2, {dxt5Block(0x80, 0x07e0)}), 0);
        EXPECT_TRUE(sameColour(drawAndRead(dxt5, "<2d,clamp,nearest,mipnone,dxt5>"), 0x8000ff00, 0));
    }
    gl.setS3tc(true);
}

TEST_F(GpuTexture, UncompressedAtfAndPackedFormats) {
    // "bgra" ATF levels hold B, G, R, A bytes.
    auto bgra = context->createTexture(1, 1, "bgra", false);
    // Two zero logarithms make a 1 x 1 texture, whose single level is one four-byte pixel.
    bgra->uploadCompressedTextureFromByteArray(atf(0, 0, 0, {{0x11, 0x22, 0x33, 0xff}}), 0);
    EXPECT_TRUE(sameColour(drawAndRead(bgra, "<2d,clamp,nearest,mipnone>"), 0xff332211, 0));

    // Sixteen bits a pixel: 0x88 survives the trip through four bits exactly.
    auto packed = context->createTexture(2, 2, "bgraPacked4444", false);
    // 0x88 is stored as 8 and expands as 8 * 17 = 136 = 0x88; 0xff and 0x00 are exact too, hence
    // the zero tolerance.
    packed->uploadFromBitmapData(*bitmap(2, 2, {0xff88ff00, 0xff88ff00, 0xff88ff00, 0xff88ff00}));
    EXPECT_TRUE(sameColour(drawAndRead(packed, "<2d,clamp,nearest,mipnone>"), 0xff88ff00, 0));

    // A rectangle texture keeps the bitmap's exact size; a larger bitmap gives its top-left corner.
    auto rect = context->createRectangleTexture(3, 1, "bgra", false);
    // The red fourth pixel lies outside the three-pixel texture and must not show up.
    rect->uploadFromBitmapData(*bitmap(4, 1, {0xff0000ff, 0xff0000ff, 0xff0000ff, 0xffff0000}));
    EXPECT_TRUE(sameColour(drawAndRead(rect, "<2d,clamp,nearest,mipnone>"), 0xff0000ff, 0));
}

TEST_F(GpuTexture, MipLevelsAreSampledWhenTheProgramAsksForThem) {
    // Level 0 red, level 1 green, level 2 blue; drawn at a quarter of its size a
    // mip-mapped lookup lands on level 2, a lookup without mips stays on level 0.
    auto texture = context->createTexture(4, 4, "bgra", false);
    // A different colour in each level lets the pixel read back tell which level was sampled.
    texture->uploadFromBitmapData(platform::display::BitmapData(4, 4, true, 0xffff0000), 0);
    texture->uploadFromBitmapData(platform::display::BitmapData(4, 4, true, 0xff00ff00),
                                  1); // top-left 2 x 2 used
    texture->uploadFromBitmapData(platform::display::BitmapData(1, 1, true, 0xff0000ff), 2);
    context->setTextureAt(0, texture);
    for (auto [flags, expected] : {std::pair{"<2d,clamp,nearest,mipnearest>", 0xff0000ffu},
                                   std::pair{"<2d,clamp,nearest,mipnone>", 0xffff0000u}}) {
        // The quad covers just pixel (0, 0), so four texels fall on one pixel along each axis and
        // log2(4) = 2 selects the level.
        drawer.draw(drawer.program(IMAGE_VERTEX, imageFragment(flags)), quad(0, 0, 1, 1, 1, 1, 1, 1),
                    mvp(64, 64), false, true);
        EXPECT_TRUE(sameColour(Readback(*context)(0, 0), expected, 0)) << flags;
    }
    context->setTextureAt(0, nullptr);
    // A 4 x 4 texture has levels 0 to 2 (4, 2 and 1 pixels wide), so level 3 is out of range.
    EXPECT_THROW(texture->uploadFromBitmapData(platform::display::BitmapData(4, 4), 3),
                 platform::lang::RangeError);
    // Too large a bitmap is cropped, as for level 1 above, but one narrower than the level is
    // refused.
    EXPECT_THROW(texture->uploadFromBitmapData(platform::display::BitmapData(1, 4), 0),
                 platform::lang::ArgumentError);
}

TEST_F(GpuTexture, SamplerFormatMustMatchTheTexture) {
    auto texture = context->createTexture(4, 4, "compressed", false);
    texture->uploadCompressedTextureFromByteArray(atf(2, 2, 2, {dxt1Block(0xf800)}), 0);
    try {
        // Without a format flag the program reads "rgba". Upload and binding succeed; the mismatch
        // is reported by drawTriangles, as the message shows.
        drawAndRead(texture, "<2d,clamp,nearest,mipnone>");
        FAIL() << "no error";
    } catch (const platform::lang::Error& e) {
        EXPECT_STREQ(e.what(),
                     "Context3D.drawTriangles: fs0 reads \"rgba\" data, but its texture is \"compressed\"");
    }
}

TEST(AtfReader, RefusesInconsistentData) {
    // Apart from the first, the cases use the header layout of atf() and each breaks one thing.
    // The level's length is checked before its bytes: the case announcing 9 has no data after it,
    // yet the size is what is reported. Four levels are one too many for 4 x 4, which ends at 1 x
    // 1 after three.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {{'A', 'T'}, "Invalid ATF data: no \"ATF\" signature"},
        {{'A', 'T', 'F', 0, 0, 0, 6, 2, 2, 1}, "Invalid ATF format"},
        {{'A', 'T', 'F', 0, 0, 0, 2, 2, 2, 1}, "Invalid ATF data: level 0 is missing"},
        {{'A', 'T', 'F', 0, 0, 0, 2, 2, 2, 1, 9, 0, 0, 0},
         "Invalid ATF data: level 0 holds 9 bytes instead of 8"},
        {{'A', 'T', 'F', 0, 0, 0, 2, 2, 2, 1, 8, 0, 0, 0, 1, 2}, "Invalid ATF data: level 0 is cut short"},
        {{'A', 'T', 'F', 0, 0, 0, 2, 2, 2, 4}, "Invalid ATF data: 4 levels for a 4 x 4 texture"},
    };
    for (const Case& c : cases) {
        try {
            AtfReader::read(c.bytes);
            // Not FAIL, which would return from the test and skip the remaining cases.
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const platform::lang::Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // The long header's byte 5 overrides the level count.
    std::vector<uint8_t> longHeader = {'A', 'T', 'F', 0, 0, 0x01, 255, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    // The single level: its length 4, lowest byte first, then one pixel of four bytes. The
    // header's last byte claims five levels, so reading would fail here if byte 5 did not reduce
    // the count to one.
    for (int k = 0; k < 4; ++k)
        longHeader.push_back(k == 0 ? 4 : 0);
    longHeader.insert(longHeader.end(), {1, 2, 3, 4});
    const AtfReader::Image image = AtfReader::read(longHeader);
    EXPECT_EQ(image.levels.size(), 1u);
    EXPECT_EQ(image.width, 1);
}

TEST(Stage3DGl, AsyncAtfUploadSendsTextureReadyOnALaterTurn) {
    auto host = test::HeadlessGl::makeHost();
    auto stage = std::make_shared<Stage3D>(*host);
    stage->requestContext3D("auto", "baseline");
    host->runPending();
    auto texture = stage->context3D()->createTexture(4, 4, "compressed", false);
    int ready = 0;
    auto listener = platform::lang::Function::fromLambda([&](platform::lang::Value) { ++ready; });
    texture->addEventListener(platform::events::Event::TEXTURE_READY, listener);
    // The last argument asks for the asynchronous upload. The event must not be sent from inside
    // this call, only once the host runs its pending work.
    texture->uploadCompressedTextureFromByteArray(atf(2, 2, 2, {dxt1Block(0xf800)}), 0, true);
    EXPECT_EQ(ready, 0);
    host->runPending();
    EXPECT_EQ(ready, 1);
}
