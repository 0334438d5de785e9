/*
 * Renders the three wire variants into a bitmap and checks the colour each one shows. The wires
 * are first laid between posts or to loose points, then given frames to swing into their hang, and
 * after that the stage is drawn once. The colour checks read that one bitmap at the wires' chain
 * points, so a wire must not move between the drawing and the reading.
 */
#include "circuit/experimentalapparatus/electricity/ElecWire.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecWireBlue.h"
#include "circuit/experimentalapparatus/electricity/ElecWireRed.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Quad.h"
#include "support/PictureFolder.h"

#include <cstdio>
#include <filesystem>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::geom::Point;

namespace {

class ElecWirePictureTest : public BenchFixture {
  protected:
    // A stand-in apparatus with a visible grey body under its two posts.
    std::shared_ptr<PostApparatus> apparatusAt(double x, double y) {
        auto a = std::make_shared<PostApparatus>();
        a->addChildAt(std::make_shared<scene::display::Quad>(100, 40, 0x707070), 0);
        place(a, x, y);
        return a;
    }
    // Static helper that drops an end and checks in the same step whether a post took it, so a
    // misplaced coordinate fails here and not later as a puzzling colour.
    static void dropAt(ElecWire& w, circuit::experimentalapparatus::utils::DynamicMovieClip& end,
                       const Point& stage, bool expectBound) {
        EXPECT_EQ(layWireEnd(w, end, stage), expectBound);
    }
    // The order matters: the projection and the clear come before the stage is drawn, and
    // finishQuadBatch sends the quads still waiting in the batch. Without it the last ones would
    // be missing from the bitmap that drawToBitmapData fills.
    platform::display::BitmapData& render() {
        support.nextFrame();
        support.setOrthographicProjection(0, 0, width, height);
        scene::core::RenderSupport::clear(0xF4F0E6, 1.0);
        driver->stage()->render(support, 1.0);
        support.finishQuadBatch();
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }
    // The colour at a chain point of the wire, in stage pixels.
    uint32_t colourAt(const ElecWire& w, size_t i) {
        // Chain points are in the wire's own coordinates, so they are converted to stage
        // coordinates, which match the bitmap's pixels. The mask drops alpha and leaves the 24
        // colour bits. The result means something only after render().
        const auto& p = w.chainPoints()[i];
        const Point g = w.localToGlobal(Point(p.x, p.y));
        return shot.getPixel32(static_cast<int>(g.x), static_cast<int>(g.y)) & 0xFFFFFF;
    }

    scene::core::RenderSupport support;
    platform::display::BitmapData shot{512, 512, true, 0};
};

int r(uint32_t c) {
    return c >> 16 & 0xFF;
}
int g(uint32_t c) {
    return c >> 8 & 0xFF;
}
int b(uint32_t c) {
    return c & 0xFF;
}

} // namespace

TEST_F(ElecWirePictureTest, PlainRedAndBlueWiresEachShowTheirOwnColour) {
    auto left = apparatusAt(60, 200);   // posts at stage (80, 220) and (140, 220)
    auto right = apparatusAt(340, 200); // posts at stage (360, 220) and (420, 220)
    auto plain = std::make_shared<ElecWire>();
    auto red = std::make_shared<circuit::experimentalapparatus::electricity::ElecWireRed>();
    auto blue = std::make_shared<circuit::experimentalapparatus::electricity::ElecWireBlue>();
    for (const auto& w : {std::static_pointer_cast<ElecWire>(plain), std::static_pointer_cast<ElecWire>(red),
                          std::static_pointer_cast<ElecWire>(blue)})
        place(w);
    // The plain wire is bound at both ends, while red and blue each keep one end loose. That keeps
    // their middles apart and gives the last checks a bound and a free end on one wire.
    dropAt(*plain, *plain->h1_mc, {80, 220}, true);
    dropAt(*plain, *plain->h2_mc, {360, 220}, true);
    dropAt(*red, *red->h1_mc, {140, 220}, true);
    dropAt(*red, *red->h2_mc, {260, 380}, false);
    dropAt(*blue, *blue->h1_mc, {420, 220}, true);
    dropAt(*blue, *blue->h2_mc, {300, 120}, false);
    // Each round restarts the redraw cycle and lets it run for 21 frames, 252 in all, so the
    // cables have left their starting shape before the picture is taken.
    for (int i = 0; i < 12; ++i) {
        for (const auto& w :
             {std::static_pointer_cast<ElecWire>(plain), std::static_pointer_cast<ElecWire>(red),
              std::static_pointer_cast<ElecWire>(blue)})
            w->followLinkObj();
        frames(21);
    }
    render();
    // The picture is written before the colour checks, so it can be looked at when one of them
    // fails.
    const std::string path = (test::pictureFolder() / "circuit-wires.png").string();
    ASSERT_TRUE(platform::display::ImageCodec::writePng(shot, path));
    std::printf("screenshot: %s\n", path.c_str());

    // Points 1 and 2 are the inner ones of the four, away from the posts and plugs that could
    // cover the cable at its ends.
    for (size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const uint32_t p = colourAt(*plain, i), rd = colourAt(*red, i), bl = colourAt(*blue, i);
        // Nearly equal red and blue mean a neutral grey. The background's red is 0xF4, so a sample
        // that missed the cable would fail the next check.
        EXPECT_LT(std::abs(r(p) - b(p)), 40) << std::hex << p;
        EXPECT_LT(r(p), 0xD0) << std::hex << p; // a dark cable, not the bench
        EXPECT_GT(r(rd), g(rd) + 60) << std::hex << rd;
        EXPECT_GT(r(rd), b(rd) + 60) << std::hex << rd;
        EXPECT_GT(b(bl), r(bl) + 60) << std::hex << bl;
        EXPECT_GT(b(bl), g(bl) + 30) << std::hex << bl;
    }
    // A bound end hides its plug; a free one shows it.
    EXPECT_EQ(red->h1_mc->alpha(), 0);
    EXPECT_EQ(red->h2_mc->alpha(), 1);
}
