// A gallery of the switches, the rheostat, the diode and the resistor as they
// draw on the bench, wires bound to their posts, written to
// build/contact-sheets/circuit-controls.png for a person to look at.
#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecResistance.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeDoubleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSlideRheostat.h"
#include "circuit/experimentalapparatus/electricity/ElecTwo.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Image.h"

#include <cstdio>
#include <filesystem>
#include <numbers>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecSinglePloeDoubleThrowSwitch;
using circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch;
using circuit::experimentalapparatus::electricity::ElecSlideRheostat;
using circuit::experimentalapparatus::electricity::ElecWire;
using circuit::experimentalapparatus::utils::DynamicSpritePtr;
using platform::geom::Point;
using platform::lang::Value;

namespace {

// The fixture and the bitmap take the same size, so a global point on the bench is also a pixel
// position in the shot.
constexpr int kGalleryWidth = 1200;
constexpr int kGalleryHeight = 1100;

// Lays wires on the posts first, then lets render() settle and draw everything into `shot`, and
// last reads single pixels back from it. pixel() has something to read only after render() has
// run.
class CircuitControlsPictureTest : public BenchFixture {
  protected:
    CircuitControlsPictureTest() : BenchFixture(kGalleryWidth, kGalleryHeight) {}

    // A wire with one end on `post` and the other `away` from it; the frame the
    // bound end shows.
    int32_t wireOn(const DynamicSpritePtr& post, const Point& away) {
        auto w = std::make_shared<ElecWire>();
        place(w);
        // A post's x and y are in its parent's coordinates, so the parent does the conversion;
        // going through the post itself would count its offset twice.
        const Point at = post->parent()->localToGlobal(Point(post->x(), post->y()));
        EXPECT_TRUE(layWireEnd(*w, *w->h1_mc, at)) << post->name();
        // The free end is moved within the wire, so the global target, post plus `away`, is
        // brought into the wire's own space first.
        const Point free = w->globalToLocal(Point(at.x + away.x, at.y + away.y));
        w->h2_mc->setX(free.x);
        w->h2_mc->setY(free.y);
        w->h2_mc->isNearToBinding = false;
        wires.push_back(w);
        return w->h1_mc->currentFrame();
    }
    // Twelve rounds of 21 frames, 252 in all, run before the drawing. The wires follow their posts
    // again at the start of each round, so ends that still shift while the apparatus settles are
    // caught up.
    platform::display::BitmapData& render() {
        for (int i = 0; i < 12; ++i) {
            for (const auto& w : wires)
                w->followLinkObj();
            frames(21);
        }
        // The labels draw once the driver has run a frame.
        driver->nextFrame();
        // The support is reset before the projection is set and the stage drawn. The last batch
        // has to be finished before the copy into the bitmap, or quads still waiting in it would
        // be absent from the shot.
        support.nextFrame();
        support.setOrthographicProjection(0, 0, width, height);
        scene::core::RenderSupport::clear(0x2B3440, 1.0);
        driver->stage()->render(support, 1.0);
        support.finishQuadBatch();
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }
    // Takes a point in the coordinates of `space`, so a check can name a spot on a part wherever
    // that part sits or however it is turned. Fractions are cut off to a whole pixel and the alpha
    // byte is masked away.
    uint32_t pixel(const scene::display::DisplayObject& space, const Point& p) const {
        const Point g = space.localToGlobal(p);
        return shot.getPixel32(static_cast<int>(g.x), static_cast<int>(g.y)) & 0xFFFFFF;
    }
    // Red must exceed green by more than 60; blue is ignored. The clear colour 0x2B3440 has red 43
    // and green 52, so bare bench does not pass.
    static bool reddish(uint32_t c) { return (c >> 16 & 0xFF) > (c >> 8 & 0xFF) + 60; }

    scene::core::RenderSupport support;
    platform::display::BitmapData shot{kGalleryWidth, kGalleryHeight, true, 0};
    std::vector<std::shared_ptr<ElecWire>> wires;
};

} // namespace

TEST_F(CircuitControlsPictureTest, EveryKindDrawsWithItsWiresBound) {
    // Knife switches, open and closed.
    auto open = std::make_shared<ElecSinglePloeSingleThrowSwitch>();
    auto closed = std::make_shared<ElecSinglePloeSingleThrowSwitch>();
    place(open, 40, 90);
    place(closed, 360, 90);
    closed->updata(0);
    // Changeover switches: new (open), on the left contact, on the right one.
    std::shared_ptr<ElecSinglePloeDoubleThrowSwitch> changeovers[3];
    // Minus 30 degrees leaves the blade between the contacts, minus 180 lays it on the left one
    // and 0 on the right one.
    const double angles[] = {-std::numbers::pi / 6, -std::numbers::pi, 0};
    for (int i = 0; i < 3; ++i) {
        changeovers[i] = std::make_shared<ElecSinglePloeDoubleThrowSwitch>();
        // The open switch goes to (700, 90) beside the knife switches; the other two share the row
        // below at x 40 and 480.
        place(changeovers[i], i == 0 ? 700 : 40 + (i - 1) * 440, i == 0 ? 90 : 340);
        auto record = platform::lang::Object::make();
        record->set("rotation", Value(angles[i]));
        changeovers[i]->setData(Value(record));
    }
    // Rheostats with the slider at the left end, the middle and the right end.
    std::shared_ptr<ElecSlideRheostat> rheostats[3];
    const Point rheostatAt[] = {{40, 620}, {620, 620}, {40, 880}};
    for (int i = 0; i < 3; ++i) {
        rheostats[i] = std::make_shared<ElecSlideRheostat>();
        place(rheostats[i], rheostatAt[i].x, rheostatAt[i].y);
        auto record = platform::lang::Object::make();
        // The divisor is 2.0 so that i = 1 gives 0.5, where whole-number division would give 0.
        // With it dragerX runs 93, 253, 413, which is 93 + 320 * per, so both keys describe the
        // same slider place.
        record->set("per", Value(i / 2.0));
        record->set("dragerX", Value(93 + 160.0 * i));
        record->set("numIndex", Value(i));
        rheostats[i]->setData(Value(record));
    }
    auto diode = std::make_shared<circuit::experimentalapparatus::electricity::ElecTwo>();
    place(diode, 960, 400);
    auto resistor = std::make_shared<circuit::experimentalapparatus::electricity::ElecResistance>();
    place(resistor, 640, 880);
    resistor->deassignData(Value(platform::lang::Array::make({Value(14)})));

    for (const auto& sw : {open, closed}) {
        EXPECT_EQ(wireOn(sw->bposter0, {-20, 100}), 5);
        EXPECT_EQ(wireOn(sw->bposter1, {20, 100}), 4);
    }
    // The middle and right posts both show frame 4, unlike the rheostat, whose four posts have a
    // frame each.
    for (const auto& sw : changeovers) {
        EXPECT_EQ(wireOn(sw->bposter0, {-20, 90}), 5);
        EXPECT_EQ(wireOn(sw->bposter1, {0, 100}), 4);
        EXPECT_EQ(wireOn(sw->bposter2, {20, 90}), 4);
    }
    for (const auto& rh : rheostats) {
        EXPECT_EQ(wireOn(rh->slidPoster0, {-40, 80}), 6);
        EXPECT_EQ(wireOn(rh->slidPoster1, {40, 80}), 7);
        EXPECT_EQ(wireOn(rh->slidPoster2, {-70, -30}), 8);
        EXPECT_EQ(wireOn(rh->slidPoster3, {70, -30}), 9);
    }
    wireOn(diode->bposter0, {-30, 90});
    wireOn(diode->bposter1, {30, 90});
    wireOn(resistor->bposter0, {-30, 90});
    wireOn(resistor->bposter1, {30, 90});

    render();
    const auto folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "contact-sheets";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "circuit-controls.png").string();
    // The picture is written before the pixel checks, so it is there to look at when one of them
    // fails.
    ASSERT_TRUE(platform::display::ImageCodec::writePng(shot, path));
    std::printf("gallery: %s\n", path.c_str());

    // The red handle is where the blade is: down on the closed switch, up on the open one.
    const Point downHandle = closed->ganMc->localToGlobal(Point(200, 12));
    EXPECT_TRUE(reddish(pixel(*closed, closed->globalToLocal(downHandle)))) << std::hex << pixel(*closed, {});
    // The handle's spot is expressed in the closed switch's coordinates and looked up at the same
    // place on the open switch, where the raised blade has left it bare.
    EXPECT_FALSE(reddish(pixel(*open, closed->globalToLocal(downHandle))));
    EXPECT_TRUE(reddish(pixel(*open->ganMc, {200, 12})));
    // The knob stands where the slider is (at the right end a wire's plug covers it).
    for (const auto& rh : {rheostats[0], rheostats[1]})
        EXPECT_TRUE(reddish(pixel(*rh->drager, {30, 14})));
    // 253 is the dragerX of the middle rheostat; the first one's slider is at 93, so no knob may
    // show there.
    EXPECT_FALSE(reddish(pixel(*rheostats[0], {253, 0})));
    EXPECT_EQ(*resistor->label->text(), "14Ω");
}
