// Pixel tests on a real OpenGL ES 3.0 context (headless: EGL on Mesa's llvmpipe).
#include "GpuTestKit.h"

#include <cmath>
#include <vector>

#include "platform/display/PixelFormat.h"
#include "platform/lang/Error.h"

#include "platform/display3D/RectangleTexture.h"
#include "platform/display3D/Texture.h"

using namespace gputest;

namespace {

// Each case on BGRA textures and targets (where the driver offers them) and on RGBA.
class GpuPixel : public ::testing::TestWithParam<bool> {
  protected:
    // LAB_GL_BGRA is set only around the creation of the context. Environment variables belong to
    // the whole process, so the RGBA run must remove it again or contexts made later would inherit
    // it.
    static std::shared_ptr<Context3D> makeContext(bool bgra) {
        if (!bgra) ::setenv("LAB_GL_BGRA", "0", 1);
        auto context = test::HeadlessGl::makeContext();
        ::unsetenv("LAB_GL_BGRA");
        return context;
    }
    // The target starts opaque black, and the factors "one" and "zero" make a draw replace what is
    // there, so a test may expect exact colours without thinking of blending. Tests that need
    // other state set it themselves.
    GpuPixel() : context(makeContext(GetParam())), drawer(*context) {
        context->configureBackBuffer(64, 64, 0, false);
        context->setDepthTest(false, "always");
        context->setCulling("none");
        context->setBlendFactors("one", "zero");
        context->clear(0, 0, 0, 1);
    }

    // Must stay declared before drawer: members are constructed in the order of their declaration,
    // and drawer is built from *context.
    std::shared_ptr<Context3D> context;
    QuadDrawer drawer;
};

// Packed as 0xAARRGGBB, the layout that the readback values are compared in.
constexpr uint32_t RED = 0xffff0000, GREEN = 0xff00ff00, BLUE = 0xff0000ff, WHITE = 0xffffffff,
                   BLACK = 0xff000000;

} // namespace

INSTANTIATE_TEST_SUITE_P(Formats, GpuPixel, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Bgra" : "Rgba"; });

TEST_P(GpuPixel, QuadProgramDrawsColoursWhereTheTransposedMatrixPutsThem) {
    auto program = drawer.program(QUAD_VERTEX, QUAD_FRAGMENT);
    // A sheared placement, x' = x + y + 8 and y' = y + 8, checks that m44 over the
    // registers set from the transposed matrix computes a·x + c·y + tx.
    drawer.draw(program, quad(0, 0, 16, 16, 1, 0, 0, 1), mvp(64, 64, 1, 0, 1, 1, 8, 8));
    // Placed off the vertical centre on purpose: mirrored top to bottom, rows 40 to 55 would
    // become rows 8 to 23, which the probe at (41, 8) would catch.
    drawer.draw(program, quad(40, 40, 8, 16, 0, 0, 1, 1), mvp(64, 64));
    Readback px(*context);
    EXPECT_TRUE(sameColour(px(9, 9), RED, 0));
    EXPECT_TRUE(sameColour(px(24, 22), RED, 0));   // local (1, 14)
    EXPECT_TRUE(sameColour(px(10, 22), BLACK, 0)); // left of the sheared edge
    // Right of the sheared edge: the pixel centre (30.5, 9.5) has local y = 1.5 and local x = 30.5
    // - 8 - 1.5 = 21, beyond the width of 16.
    EXPECT_TRUE(sameColour(px(30, 9), BLACK, 0));
    // Top-left origin: the blue quad spans rows 40 to 55 only.
    EXPECT_TRUE(sameColour(px(41, 41), BLUE, 0));
    EXPECT_TRUE(sameColour(px(47, 55), BLUE, 0));
    EXPECT_TRUE(sameColour(px(41, 57), BLACK, 0));
    EXPECT_TRUE(sameColour(px(41, 8), BLACK, 0));
    // The alpha vector vc0 scales the vertex colour.
    drawer.draw(program, quad(0, 48, 16, 16, 1, 1, 1, 1), mvp(64, 64), true, false, {0.5, 0.5, 0.5, 0.5});
    // White scaled by 0.5 in all four channels is stored as about 0x80808080. The readback gives
    // straight colour, so the channels divided by alpha come back as ff beside alpha 80; the
    // tolerance of 1 covers the rounding of 127.5.
    EXPECT_TRUE(sameColour(Readback(*context)(4, 60), 0x80ffffff, 1));
}

TEST_P(GpuPixel, TexturedQuadProgramsSampleTheBitmapTheRightWayUp) {
    auto texture = context->createTexture(2, 2, "bgra", false);
    // Four different colours, row by row from the top left, show a flip along either axis.
    // Stretched over 64 pixels, each texel covers a block of 32 by 32.
    texture->uploadFromBitmapData(*bitmap(2, 2, {RED, GREEN, BLUE, WHITE}));
    context->setTextureAt(0, texture);
    auto plain = drawer.program(IMAGE_VERTEX, imageFragment("<2d,clamp,nearest,mipnone>"));
    drawer.draw(plain, quad(0, 0, 64, 64, 1, 1, 1, 1), mvp(64, 64), false, true);
    Readback px(*context);
    EXPECT_TRUE(sameColour(px(10, 10), RED, 0));
    EXPECT_TRUE(sameColour(px(50, 10), GREEN, 0));
    EXPECT_TRUE(sameColour(px(10, 50), BLUE, 0));
    EXPECT_TRUE(sameColour(px(50, 50), WHITE, 0));

    // Tinted: the texture times the vertex colour (times the alpha vector).
    auto tinted = drawer.program(IMAGE_TINTED_VERTEX, imageTintedFragment("<2d,clamp,nearest,mipnone>"));
    // Texture coordinates 0.5 to 1 on both axes pick out the bottom right texel, which is white,
    // so the result is the tint itself. The quad covers only the top left quarter and leaves the
    // earlier picture at (40, 40).
    drawer.draw(tinted, quad(0, 0, 32, 32, 0, 1, 1, 1, 0.5, 0.5, 1, 1), mvp(64, 64), true, true);
    Readback tintedPx(*context);
    EXPECT_TRUE(sameColour(tintedPx(10, 10), 0xff00ffff, 0)); // the white texel times (0, 1, 1)
    EXPECT_TRUE(sameColour(tintedPx(40, 40), WHITE, 0));      // untouched
    context->setTextureAt(0, nullptr);
}

// Works out source * factor + destination * factor on the CPU for both factor pairs of a mode and
// compares it with what the GPU blended. For "normal", red is 0.5 + 0.2 * 0.5 = 0.6 premultiplied,
// but 0.5 * 0.5 + 0.2 * 0.5 = 0.35 straight.
TEST_P(GpuPixel, EveryBlendModeOfBothTables) {
    struct Mode {
        const char* name;
        const char* pma[2];
        const char* straight[2];
    } modes[] = {
        {"none", {"one", "zero"}, {"one", "zero"}},
        {"normal", {"one", "oneMinusSourceAlpha"}, {"sourceAlpha", "oneMinusSourceAlpha"}},
        {"add", {"one", "one"}, {"sourceAlpha", "destinationAlpha"}},
        {"multiply",
         {"destinationColor", "oneMinusSourceAlpha"},
         {"destinationColor", "oneMinusSourceAlpha"}},
        {"screen", {"one", "oneMinusSourceColor"}, {"sourceAlpha", "one"}},
        {"erase", {"zero", "oneMinusSourceAlpha"}, {"zero", "oneMinusSourceAlpha"}},
        {"below",
         {"oneMinusDestinationAlpha", "destinationAlpha"},
         {"oneMinusDestinationAlpha", "destinationAlpha"}},
    };
    // In both colours no channel exceeds alpha, and that also holds for the blended results here.
    // Keep it so when changing the numbers: a channel above alpha would be lost when the readback
    // converts to straight colour.
    const double dst[4] = {0.2, 0.4, 0.6, 0.6};
    const double src[4] = {0.5, 0.25, 0.0, 0.5};
    // Gives the value of a named factor for one channel. The colour factors use the channel's own
    // value, which for channel 3 is alpha. A name missing here fails the test and counts as 0, so
    // a new mode may need a new branch.
    auto factor = [&](std::string_view f, int ch) -> double {
        if (f == "zero") return 0;
        if (f == "one") return 1;
        if (f == "sourceAlpha") return src[3];
        if (f == "oneMinusSourceAlpha") return 1 - src[3];
        if (f == "destinationAlpha") return dst[3];
        if (f == "oneMinusDestinationAlpha") return 1 - dst[3];
        if (f == "destinationColor") return dst[ch];
        if (f == "oneMinusSourceColor") return 1 - src[ch];
        ADD_FAILURE() << "no factor " << f;
        return 0;
    };
    auto program = drawer.program(QUAD_VERTEX, QUAD_FRAGMENT);
    for (const Mode& m : modes) {
        for (bool pma : {true, false}) {
            SCOPED_TRACE(std::string(m.name) + (pma ? " premultiplied" : " straight"));
            const char* const* f = pma ? m.pma : m.straight;
            context->setBlendFactors("one", "zero");
            // Starts from the same destination for each pair of factors; otherwise a mode would
            // blend over the result of the one before.
            context->clear(dst[0], dst[1], dst[2], dst[3]);
            context->setBlendFactors(f[0], f[1]);
            drawer.draw(program, quad(0, 0, 64, 64, src[0], src[1], src[2], src[3]), mvp(64, 64));
            uint32_t expected = 0;
            for (int ch = 0; ch < 4; ++ch) {
                // The target saturates at 1, so the sum must too: premultiplied "add" gives alpha
                // 0.5 + 0.6 = 1.1, stored as 1.
                const double v = std::min(1.0, src[ch] * factor(f[0], ch) + dst[ch] * factor(f[1], ch));
                // Channels 0, 1 and 2 go to bits 16, 8 and 0, and alpha to bit 24, which gives
                // 0xAARRGGBB.
                expected |= static_cast<uint32_t>(std::lround(v * 255)) << (ch == 3 ? 24 : 16 - 8 * ch);
            }
            // Compared premultiplied, as blending computes.
            EXPECT_TRUE(sameColour(platform::display::PixelFormat::premultiply(Readback(*context)(32, 32)),
                                   expected, 3));
        }
    }
}

TEST_P(GpuPixel, ScissorRectangleHasATopLeftOrigin) {
    auto program = drawer.program(QUAD_VERTEX, QUAD_FRAGMENT);
    // Covers columns 8 to 23 and rows 4 to 11; the right and bottom edges, 24 and 12, are outside.
    const platform::geom::Rectangle box(8, 4, 16, 8);
    context->setScissorRectangle(&box);
    context->clear(1, 0, 0, 1); // clearing ignores the scissor
    drawer.draw(program, quad(0, 0, 64, 64, 0, 1, 0, 1), mvp(64, 64));
    Readback px(*context);
    EXPECT_TRUE(sameColour(px(8, 4), GREEN, 0));
    EXPECT_TRUE(sameColour(px(23, 11), GREEN, 0));
    // The first four points lie one pixel outside each side of the box. (10, 55) would be green if
    // the origin were at the bottom left, since the box would then cover rows 52 to 59.
    for (auto [x, y] : {std::pair{7, 4}, {24, 4}, {8, 3}, {8, 12}, {10, 55}, {40, 40}})
        EXPECT_TRUE(sameColour(px(x, y), RED, 0)) << x << "," << y;

    // Fractional edges round to the nearest pixel; null removes the scissor.
    const platform::geom::Rectangle fraction(40.4, 40.6, 4.2, 3.0);
    // The edges are rounded, not the size: left 40.4 to 40, right 44.6 to 45, top 40.6 to 41,
    // bottom 43.6 to 44. That leaves columns 40 to 44 and rows 41 to 43. Rounding the width of 4.2
    // to 4 instead would lose column 44.
    context->setScissorRectangle(&fraction);
    drawer.draw(program, quad(0, 0, 64, 64, 0, 0, 1, 1), mvp(64, 64));
    Readback fr(*context);
    EXPECT_TRUE(sameColour(fr(40, 41), BLUE, 0));
    EXPECT_TRUE(sameColour(fr(44, 43), BLUE, 0));
    EXPECT_TRUE(sameColour(fr(45, 41), RED, 0));
    EXPECT_TRUE(sameColour(fr(40, 44), RED, 0));
    EXPECT_TRUE(sameColour(fr(40, 40), RED, 0));
    context->setScissorRectangle(nullptr);
    drawer.draw(program, quad(0, 0, 64, 64, 0, 0, 1, 1), mvp(64, 64));
    EXPECT_TRUE(sameColour(Readback(*context)(0, 63), BLUE, 0));
}

// Draws an asymmetric picture into a texture, then shows that texture on the back buffer at twice
// its size, so that a flip in either the drawing, the scissor or the sampling moves a colour to
// the wrong probe.
TEST_P(GpuPixel, RenderToTextureIsTheRightWayUp) {
    auto target = context->createTexture(32, 32, "bgra", true);
    auto program = drawer.program(QUAD_VERTEX, QUAD_FRAGMENT);
    context->setRenderToTexture(target);
    context->clear(0, 0, 1, 1);
    // Top half red; a scissor in the texture's own top-left pixels paints one corner green.
    drawer.draw(program, quad(0, 0, 32, 16, 1, 0, 0, 1), mvp(32, 32));
    const platform::geom::Rectangle corner(24, 0, 8, 8);
    context->setScissorRectangle(&corner);
    drawer.draw(program, quad(0, 0, 32, 32, 0, 1, 0, 1), mvp(32, 32));
    context->setScissorRectangle(nullptr);
    // The target has to be released before it is sampled: in OpenGL, reading a texture while it is
    // attached as the render target is undefined.
    context->setRenderToBackBuffer();

    auto image = drawer.program(IMAGE_VERTEX, imageFragment("<2d,clamp,nearest,mipnone>"));
    context->setTextureAt(0, target);
    drawer.draw(image, quad(0, 0, 64, 64, 1, 1, 1, 1), mvp(64, 64), false, true);
    context->setTextureAt(0, nullptr);
    Readback px(*context);
    EXPECT_TRUE(sameColour(px(5, 5), RED, 0));
    EXPECT_TRUE(sameColour(px(5, 40), BLUE, 0));
    // Shows texel (30, 1), inside the green corner. With the scissor measured from the bottom, the
    // green would turn up at (60, 60) instead.
    EXPECT_TRUE(sameColour(px(60, 3), GREEN, 0));
    EXPECT_TRUE(sameColour(px(60, 60), BLUE, 0));

    // A rectangle texture of any size works as a target too.
    auto rect = context->createRectangleTexture(10, 6, "bgra", true);
    // Neither 10 nor 6 is a power of two. One clear is enough to show that the texture can be
    // drawn to and then sampled.
    context->setRenderToTexture(rect);
    context->clear(0, 1, 0, 1);
    context->setRenderToBackBuffer();
    context->setTextureAt(0, rect);
    drawer.draw(image, quad(0, 0, 64, 64, 1, 1, 1, 1), mvp(64, 64), false, true);
    EXPECT_TRUE(sameColour(Readback(*context)(32, 32), GREEN, 0));
}

// A texture target read where it is drawn, anti-aliased or not, while drawing
// there goes on; the back buffer, read the same way, is left as it was.
TEST_P(GpuPixel, RenderTargetsAreReadBackWhereTheyAreDrawn) {
    auto fill = drawer.program(QUAD_VERTEX, QUAD_FRAGMENT);
    // Fills the back buffer with blue first; the last checks of the test look for this blue to
    // show that drawing into and reading the textures did not disturb it.
    drawer.draw(fill, quad(0, 0, 64, 64, 0, 0, 1, 1), mvp(64, 64));
    for (int antiAlias : {0, 4}) {
        auto target = context->createTexture(32, 32, "bgra", true);
        context->setRenderToTexture(target, false, antiAlias);
        context->clear(0, 0, 0, 0);
        drawer.draw(fill, quad(0, 0, 16, 8, 1, 0, 0, 1), mvp(32, 32));
        // Holds 16 by 10 pixels, packed row by row without gaps, so pixel (x, y) is at y * 16 + x.
        // It is smaller than the target, which makes the reads partial ones from the top left.
        std::vector<uint32_t> argb(16 * 10);
        context->readRenderTarget(argb, 16, 10);
        EXPECT_EQ(argb[0], RED) << antiAlias;
        // Pixel (15, 7), the last one of the red quad; the next check is pixel (0, 8), the first
        // row under it.
        EXPECT_EQ(argb[7 * 16 + 15], RED) << antiAlias;
        EXPECT_EQ(argb[8 * 16], 0u) << antiAlias; // below the quad: clear, top row first
        // Drawing goes on into the same target after the read.
        drawer.draw(fill, quad(0, 8, 16, 8, 0, 1, 0, 1), mvp(32, 32));
        context->readRenderTarget(argb, 16, 10);
        EXPECT_EQ(argb[9 * 16], GREEN) << antiAlias;
        // 33 by 1 pixels would fit the vector, so it is the target's width of 32 that is exceeded.
        // In the next call the target is large enough, but 16 * 11 = 176 pixels exceed the 160 of
        // the vector.
        EXPECT_THROW(context->readRenderTarget(argb, 33, 1), platform::lang::RangeError);
        EXPECT_THROW(context->readRenderTarget(argb, 16, 11), platform::lang::RangeError);
        context->setRenderToBackBuffer();
    }
    std::vector<uint32_t> back(64 * 64);
    context->readRenderTarget(back, 64, 64);
    EXPECT_EQ(back[63 * 64 + 63], BLUE);
    EXPECT_THROW(context->readRenderTarget(back, 65, 1), platform::lang::RangeError);
}

// Draws with the same bound texture throughout and changes only the flags in the program and the
// right-hand texture coordinate, so that filter and wrap state left over from an earlier draw
// would show up. The repeat case and the clamp case with u1 = 2 differ only at x = 32.
TEST_P(GpuPixel, SamplerStateComesFromTheTexWordOfEachDraw) {
    // One black and one white texel stretched over the width, sampled at three points.
    auto texture = context->createTexture(2, 1, "bgra", false);
    texture->uploadFromBitmapData(*bitmap(2, 1, {BLACK, WHITE}));
    context->setTextureAt(0, texture);
    struct Case {
        const char* flags;
        double u1;
        uint32_t at4, at32, at60;
    } cases[] = {
        {"<2d,clamp,nearest,mipnone>", 1, BLACK, WHITE, WHITE},
        {"<2d,clamp,linear,mipnone>", 1, BLACK, 0xff838383, WHITE},
        {"<2d,repeat,nearest,mipnone>", 2, BLACK, BLACK, WHITE},
        {"<2d,clamp,nearest,mipnone>", 2, BLACK, WHITE, WHITE},
        {"<2d,clamp,nearest,mipnearest>", 1, BLACK, WHITE, WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto program = drawer.program(IMAGE_VERTEX, imageFragment(c.flags));
        drawer.draw(program, quad(0, 0, 64, 64, 1, 1, 1, 1, 0, 0, c.u1, 1), mvp(64, 64), false, true);
        Readback px(*context);
        EXPECT_TRUE(sameColour(px(4, 32), c.at4, 0));
        // Only the linear case needs the tolerance. The pixel centre is at u = 32.5 / 64, which is
        // 0.516 of the way from the black texel's centre to the white one's, and 0.516 * 255 is
        // about 131, or 0x83. With u1 = 2 the coordinate is just above 1: repeat wraps it to the
        // black texel, clamp keeps it on the white one.
        EXPECT_TRUE(sameColour(px(32, 32), c.at32, 3));
        EXPECT_TRUE(sameColour(px(60, 32), c.at60, 0));
    }
    context->setTextureAt(0, nullptr);
}

TEST_P(GpuPixel, RelativeConstantsKilAndConditionals) {
    // The colour comes from vc[va1.x + 5]: va1.x holds 0, 1 or 2 per quad.
    auto program = drawer.program("m44 op, va0, vc1 \nmov v0, vc[va1.x+5]\n", "kil v0.w\nmov oc, v0\n");
    // Fills vc5 to vc7 with red, green and a blue whose w is -1. The quad with index 2 reads the
    // last one, and its negative w makes kil discard it.
    context->setProgramConstantsFromVector("vertex", 5,
                                           std::vector<double>{1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, -1});
    // The red value of the vertex colour serves as the index. The three quads share one draw, so
    // the index has to be read per vertex; the four vertices of a quad agree on it, which keeps
    // the interpolated colour constant.
    std::vector<Vertex> v = quad(0, 0, 20, 20, 0, 0, 0, 0);
    for (const Vertex& q : quad(20, 0, 20, 20, 1, 0, 0, 0))
        v.push_back(q);
    for (const Vertex& q : quad(40, 0, 20, 20, 2, 0, 0, 0))
        v.push_back(q);
    drawer.draw(program, v, mvp(64, 64));
    Readback px(*context);
    EXPECT_TRUE(sameColour(px(10, 10), RED, 0));
    EXPECT_TRUE(sameColour(px(30, 10), GREEN, 0));
    EXPECT_TRUE(sameColour(px(50, 10), BLACK, 0)) << "kil with a negative w discards the pixel";

    // Version 2 conditionals: green where fc0.x > fc0.y, else blue.
    auto branch = drawer.program(QUAD_VERTEX, "ifg fc0.x, fc0.y\nmov oc, fc1\nels\nmov oc, fc2\neif\n", 2);
    // Sets fc0 to fc2 at once: the two values to compare, green and blue. The later call replaces
    // only fc0, so the second quad runs the same program with 1 > 2, which is false, and takes the
    // els branch.
    context->setProgramConstantsFromVector("fragment", 0,
                                           std::vector<double>{2, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1});
    drawer.draw(branch, quad(0, 32, 32, 32, 1, 1, 1, 1), mvp(64, 64));
    context->setProgramConstantsFromVector("fragment", 0, std::vector<double>{1, 2, 0, 0});
    drawer.draw(branch, quad(32, 32, 32, 32, 1, 1, 1, 1), mvp(64, 64));
    Readback bx(*context);
    EXPECT_TRUE(sameColour(bx(10, 50), GREEN, 0));
    EXPECT_TRUE(sameColour(bx(50, 50), BLUE, 0));
}

TEST_P(GpuPixel, EveryOpcodeTranslatesLinksAndComputes) {
    // Each line's result lands in a channel of the output so that the whole chain
    // is used; the expected colour is worked out by hand below.
    const char* vertex = "m44 op, va0, vc1\n"
                         "mov vt0, vc0\n"                  // (0.5, 0.25, 2, 4)
                         "add vt1, vt0, vt0\n"             // (1, 0.5, 4, 8)
                         "sub vt1, vt1, vt0\n"             // (0.5, 0.25, 2, 4)
                         "mul vt1, vt1, vt0\n"             // (0.25, 0.0625, 4, 16)
                         "div vt1, vt1, vt0\n"             // (0.5, 0.25, 2, 4)
                         "rcp vt2, vt0\n"                  // (2, 4, 0.5, 0.25)
                         "min vt3, vt0, vt2\n"             // (0.5, 0.25, 0.5, 0.25)
                         "max vt3, vt3, vt1.yyyy\n"        // (0.5, 0.25, 0.5, 0.25)
                         "frc vt4, vt2\n"                  // (0, 0, 0.5, 0.25)
                         "sqt vt5, vt0.zzzz\n"             // sqrt 2
                         "rsq vt5.y, vt0.wwww\n"           // 0.5
                         "pow vt5.z, vt0.zzzz, vt0.zzzz\n" // 4
                         "log vt5.w, vt0.wwww\n"           // 2
                         "exp vt6, vt0.zzzz\n"             // 4
                         "nrm vt6.xyz, vc0.zzw\n"          // normalise (2, 2, 4)
                         "sin vt7, vc0.xxxx\n"
                         "cos vt7.y, vc0.xxxx\n"
                         "crs vt7.zw, vc0, vc0\n"
                         "dp3 vt4.x, vt0, vt0\n"
                         "dp4 vt4.y, vt0, vt0\n"
                         "abs vt4.z, vt0\n"
                         "neg vt4.w, vt0\n"
                         "sat vt3, vt5\n"
                         "m33 vt2.xyz, vt0, vc1\n"
                         "m34 vt2.xyz, vt0, vc1\n"
                         "sge vt1, vt0, vt2\n"
                         "slt vt1, vt0, vt2\n"
                         "sgn vt1, vt4\n"
                         "seq vt1, vt0, vt0\n"
                         "sne vt1, vt0, vt0\n"
                         "mov v0, vt3\n"
                         "add v1, vt1, vt4\n"
                         "add v2, vt5, vt6\n"
                         "add v3, vt7, vt2\n";
    // Since fc0.x is 0, the pixel comes down to sat(ft0) * ft1. The terms from v1, v2 and v3 must
    // be finite for that, because an infinity or NaN can survive a multiplication by 0; vc0
    // therefore has no zero component for div, rcp or rsq to meet.
    const char* fragment = "tex ft0, v0, fs0 <2d,repeat,linear,miplinear>\n"
                           "ted ft1, v0, fs0 <2d,clamp,nearest,mipnone>\n"
                           "ddx ft2, v1\n"
                           "ddy ft3, v1\n"
                           "add ft2, ft2, ft3\n"
                           "add ft2, ft2, v2\n"
                           "add ft2, ft2, v3\n"
                           "mul ft2, ft2, fc0.xxxx\n" // fc0.x is 0: only the constant part below shows
                           "add ft2, ft2, ft0\n"
                           "sat ft2, ft2\n"
                           "mul ft2, ft2, ft1\n"
                           "mov oc, ft2\n";
    // With a single texel, the coordinates in v0 and the different wrap, filter and mip flags of
    // tex and ted cannot change the sampled colour.
    auto texture = context->createTexture(1, 1, "bgra", false);
    texture->uploadFromBitmapData(*bitmap(1, 1, {0xff336699}));
    context->setTextureAt(0, texture);
    // The same four values are passed to draw below as its alpha vector, which also lands in vc0.
    // Change both together, or the values noted beside the vertex program no longer hold.
    context->setProgramConstantsFromVector("vertex", 0, std::vector<double>{0.5, 0.25, 2, 4});
    context->setProgramConstantsFromVector("fragment", 0, std::vector<double>{0, 0, 0, 0});
    // Version 2 is needed for ted, ddx and ddy.
    auto program = drawer.program(vertex, fragment, 2);
    // va0 feeds the position; m44 also reads vc1..vc4, which the drawer sets.
    drawer.draw(program, quad(0, 0, 64, 64, 1, 1, 1, 1), mvp(64, 64), false, false, {0.5, 0.25, 2, 4});
    // The texel times itself (tex and ted sample the same single texel).
    const double t[4] = {0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1};
    uint32_t expected = 0;
    // For the texel 0xff336699, red is 0.2 * 0.2 * 255 = 10.2, rounded to 10; green gives 41, blue
    // 92 and alpha 255. As alpha is 1, straight and premultiplied colour are the same here.
    for (int ch = 0; ch < 4; ++ch)
        expected |= static_cast<uint32_t>(std::lround(t[ch] * t[ch] * 255)) << (ch == 3 ? 24 : 16 - 8 * ch);
    EXPECT_TRUE(sameColour(Readback(*context)(32, 32), expected, 1));
    context->setTextureAt(0, nullptr);
}

TEST_P(GpuPixel, AntiAliasedBackBufferIsResolvedForReadBack) {
    // Replaces the buffer set up by the constructor with one of 4 samples, so it must be cleared
    // anew before drawing. The edge of the quad at x = 32 falls between two pixels, and the probes
    // on both sides stay exact.
    context->configureBackBuffer(64, 64, 4, false);
    context->clear(0, 0, 0, 1);
    drawer.draw(drawer.program(QUAD_VERTEX, QUAD_FRAGMENT), quad(0, 0, 32, 64, 1, 0, 0, 1), mvp(64, 64));
    Readback px(*context);
    EXPECT_TRUE(sameColour(px(10, 10), RED, 0));
    EXPECT_TRUE(sameColour(px(50, 10), BLACK, 0));
}

TEST_P(GpuPixel, AntiAliasedRenderToTextureIsResolvedIntoTheTexture) {
    auto fill = drawer.program(QUAD_VERTEX, QUAD_FRAGMENT);
    auto image = drawer.program(IMAGE_VERTEX, imageFragment("<2d,clamp,nearest,mipnone>"));
    // A red square turned by 30 degrees about the texture's centre; counts the
    // pixels that its edges cover only in part, as drawn into the texture.
    auto partlyCovered = [&](int antiAlias) {
        auto target = context->createTexture(32, 32, "bgra", true);
        context->setRenderToTexture(target, false, antiAlias);
        context->clear(0, 0, 0, 1);
        const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
        // Centred on the origin and then moved to (16, 16). Half the diagonal is about 14.1, less
        // than 16, so the turned square stays inside the texture and its corners are not cut off.
        drawer.draw(fill, quad(-10, -10, 20, 20, 1, 0, 0, 1), mvp(32, 32, c, s, -s, c, 16, 16));
        context->setRenderToBackBuffer();
        context->clear(0, 0, 0, 1);
        context->setTextureAt(0, target);
        // Shown at its own size, one texel a pixel, with nearest filtering: any mixed colour found
        // below was therefore already in the texture.
        drawer.draw(image, quad(0, 0, 32, 32, 1, 1, 1, 1), mvp(64, 64), false, true);
        context->setTextureAt(0, nullptr);
        Readback px(*context);
        EXPECT_TRUE(sameColour(px(16, 16), RED, 0)) << antiAlias;
        EXPECT_TRUE(sameColour(px(1, 1), BLACK, 0)) << antiAlias;
        int partial = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t red = px(x, y) >> 16 & 0xFF;
                // Counts reds that are neither nearly 0 nor nearly full; the margin of 8 at both
                // ends keeps rounding out of the count. One of four samples covered gives about
                // 64, well inside the range.
                partial += red > 8 && red < 247;
            }
        return partial;
    };
    EXPECT_EQ(partlyCovered(0), 0);
    // The outline is 80 pixels long and slanted, so its edges cut through far more than 20 pixels;
    // the low bound leaves room for drivers that place their samples differently.
    EXPECT_GT(partlyCovered(4), 20);
}

TEST_P(GpuPixel, DepthTestAndCulling) {
    // Positions with depth: x, y, z in va0 (float3); the colour in va1.
    context->configureBackBuffer(64, 64, 0, true);
    // The last argument clears depth to 1, the farthest value, so that the first quad passes the
    // "less" test.
    context->clear(0, 0, 0, 1, 1);
    // No matrix is used: va0 is already in clip space. As a float3 attribute it gets w = 1, which
    // lets z reach the depth test undivided.
    auto program = drawer.program("mov op, va0\nmov v0, va1\n", "mov oc, v0\n");
    auto drawAt = [&](double z, double r, double g, bool reversed = false) {
        // Clip-space quad over the whole target; 7 values a vertex.
        std::vector<double> v = {-1, 1,  z, r, g, 0, 1, 1, 1,  z, r, g, 0, 1,
                                 -1, -1, z, r, g, 0, 1, 1, -1, z, r, g, 0, 1};
        auto vb = context->createVertexBuffer(4, 7);
        vb->uploadFromVector(v, 0, 4);
        auto ib = context->createIndexBuffer(6);
        // The vertices are top left, top right, bottom left and bottom right. Both triangles of a
        // list must wind the same way, or culling would remove half of the quad.
        const std::vector<uint32_t> clockwise = {0, 1, 2, 1, 3, 2}, counter = {0, 2, 1, 1, 2, 3};
        ib->uploadFromVector(reversed ? counter : clockwise, 0, 6);
        context->setProgram(program);
        context->setVertexBufferAt(0, vb, 0, "float3");
        context->setVertexBufferAt(1, vb, 3, "float4");
        context->drawTriangles(ib);
    };
    context->setDepthTest(true, "less");
    drawAt(0.25, 1, 0);
    // 0.75 is not less than the stored 0.25, so neither colour nor depth changes. The next quad,
    // at 0.1, passes against the same 0.25.
    drawAt(0.75, 0, 1); // behind: hidden
    EXPECT_TRUE(sameColour(Readback(*context)(32, 32), RED, 0));
    drawAt(0.1, 0, 1); // in front
    EXPECT_TRUE(sameColour(Readback(*context)(32, 32), GREEN, 0));

    // Front faces wind counter-clockwise in clip space; the quads above wind clockwise.
    context->setDepthTest(false, "always");
    // With the depth test set to pass, the quads at 0.5 are not held back by the 0.1 drawn before,
    // so only culling can make one disappear.
    context->setCulling("back");
    drawAt(0.5, 0, 0);
    EXPECT_TRUE(sameColour(Readback(*context)(32, 32), GREEN, 0)) << "a back face is culled";
    drawAt(0.5, 1, 1, true);
    EXPECT_TRUE(sameColour(Readback(*context)(32, 32), 0xffffff00, 0)) << "a front face is drawn";
    context->setCulling("front");
    // The winding that was just drawn under "back" is now removed: red would replace the yellow if
    // the quad got through.
    drawAt(0.5, 1, 0, true);
    EXPECT_TRUE(sameColour(Readback(*context)(32, 32), 0xffffff00, 0));
    context->setCulling("none");
}
