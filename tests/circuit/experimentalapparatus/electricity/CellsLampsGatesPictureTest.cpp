// A picture of the cells, the lamps and the gates as they stand on the bench,
// each with wires bound, written under the build folder to be looked at.
#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/Battery.h"
#include "circuit/experimentalapparatus/electricity/BatteryHolder.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecAnd.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecLampAndHolder.h"
#include "circuit/experimentalapparatus/electricity/ElecLampHolder.h"
#include "circuit/experimentalapparatus/electricity/ElecOr.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "scene/animation/Juggler.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Image.h"
#include "support/PictureFolder.h"

#include <cstdio>
#include <filesystem>

using namespace apparatustest;
using namespace circuit::experimentalapparatus::electricity;
using circuit::experimentalapparatus::utils::DynamicSpritePtr;
using platform::geom::Point;

namespace {

// Lays out every kind in one scene, with the wires kept in a list so that they can all be moved
// along together before the picture is taken. The order matters: place and wire the apparatus, set
// the voltages, settle, check the states, then render and read pixels.
class CellsLampsGatesPictureTest : public BenchFixture {
  protected:
    CellsLampsGatesPictureTest() : BenchFixture(1400, 900) {}

    // A wire from the post down to a free end below it, beyond the reach of
    // any post; the bound end's frame.
    int wireTo(const DynamicSpritePtr& post, double drop = 110) {
        auto w = std::make_shared<ElecWire>();
        place(w);
        wires.push_back(w);
        // The post's position is relative to its parent, while wire ends are laid in stage
        // coordinates, so the parent does the conversion.
        const Point at = post->parent()->localToGlobal(Point(post->x(), post->y()));
        layWireEnd(*w, *w->h1_mc, at);
        EXPECT_TRUE(*w->h1_mc->isNearToBinding) << post->name();
        // The far end goes 20 to the right and by the drop downwards; a negative drop sends it up.
        // It must come near no post, or the wire would join a second apparatus and spoil the
        // picture.
        layWireEnd(*w, *w->h2_mc, {at.x + 20, at.y + drop});
        EXPECT_FALSE(*w->h2_mc->isNearToBinding) << post->name();
        return w->h1_mc->currentFrame();
    }
    // Runs 12 rounds of 21 frames, with each wire following what it is linked to at the start of
    // every round. The juggler then gets 60 steps of 1/30, two more seconds of animation time, so
    // that the picture shows things at rest.
    void settle() {
        for (int i = 0; i < 12; ++i) {
            for (const auto& w : wires)
                w->followLinkObj();
            frames(21);
        }
        for (int i = 0; i < 60; ++i)
            scene::core::SceneDriver::juggler()->advanceTime(1.0 / 30);
    }
    // The returned bitmap is the fixture's own member, so the next call overwrites it.
    platform::display::BitmapData& render() {
        support.nextFrame();
        support.setOrthographicProjection(0, 0, width, height);
        scene::core::RenderSupport::clear(0x3A4654, 1.0);
        driver->stage()->render(support, 1.0);
        // Quads are collected in batches, so the last batch must be flushed before the pixels are
        // read back, or whatever it holds would be missing from the picture.
        support.finishQuadBatch();
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }

    std::vector<std::shared_ptr<ElecWire>> wires;
    scene::core::RenderSupport support;
    platform::display::BitmapData shot{1400, 900, true, 0};
};

// Red minus blue, from -255 to 255: a grey gives 0, and 0xFFC040 gives 255 - 64 = 191. Brightness
// alone does not raise it, so it picks out a yellow glow.
int galleryWarmth(uint32_t c) {
    return static_cast<int>(c >> 16 & 0xFF) - static_cast<int>(c & 0xFF);
}

} // namespace

TEST_F(CellsLampsGatesPictureTest, EveryKindStandsWithItsWiresAndEveryLampStateShows) {
    auto dry = std::make_shared<DryBattery>();
    auto battery = std::make_shared<Battery>();
    auto holderOfCells = std::make_shared<BatteryHolder>();
    place(dry, 60, 90);
    place(battery, 330, 40);
    place(holderOfCells, 660, 110);
    // The frame of an unbound wire's first end is the yardstick below for kinds that leave their
    // wire ends alone.
    const int h1Frame = std::make_shared<ElecWire>()->h1_mc->currentFrame();
    EXPECT_EQ(wireTo(dry->bposter0), h1Frame) << "a dry cell leaves its wire ends alone";
    EXPECT_EQ(wireTo(dry->bposter1), h1Frame);
    EXPECT_EQ(wireTo(battery->bposter0), 3);
    EXPECT_EQ(wireTo(battery->bposter1), 2);
    EXPECT_EQ(wireTo(holderOfCells->bposter0), 5);
    EXPECT_EQ(wireTo(holderOfCells->bposter1), 4);

    // Dark, half, full and burnt.
    std::vector<std::shared_ptr<ElecLamp>> lamps;
    // The lamps stand 230 apart, at x 100, 330, 560 and 790. The two drops differ, so the free
    // ends of one lamp's wires lie at different heights.
    for (int i = 0; i < 4; ++i) {
        auto lamp = std::make_shared<ElecLamp>();
        place(lamp, 100 + 230 * i, 420);
        EXPECT_EQ(wireTo(lamp->lightPoster0, 130), 5);
        EXPECT_EQ(wireTo(lamp->lightPoster1, 120), h1Frame) << "the bare lamp's second post leaves it alone";
        lamps.push_back(lamp);
    }
    // One voltage per lamp, in the order they were placed. Once settled, 0 shows frame 0, 1.5
    // shows frame 4 and 3.0 shows frame 9, while 3.5 damages the lamp.
    const double volts[] = {0, 1.5, 3.0, 3.5};
    for (int i = 0; i < 4; ++i)
        lamps[i]->setWorkPower(volts[i]);

    auto empty = std::make_shared<ElecLampHolder>();
    auto filled = std::make_shared<ElecLampHolder>();
    auto inHolder = std::make_shared<ElecLampAndHolder>();
    place(empty, 60, 740);
    place(filled, 320, 740);
    place(inHolder, 580, 740);
    // Without a bound lamp the voltage set next would have nothing to light, and the visibility
    // check further down reads this lamp, so a refusal ends the test here.
    ASSERT_TRUE(filled->bindLamp(3, ElecLamp::lampOptions()).toBoolean());
    filled->setWorkPower(6);
    inHolder->setWorkPower(2.0);
    // The two bare holders and the lamp with its holder name their posts differently; pairing them
    // up lets one loop make the same check on all three.
    const std::pair<DynamicSpritePtr, DynamicSpritePtr> holderPosts[] = {
        {empty->lightPoster0, empty->lightPoster1},
        {filled->lightPoster0, filled->lightPoster1},
        {inHolder->bposter0, inHolder->bposter1}};
    for (const auto& [first, second] : holderPosts) {
        EXPECT_EQ(wireTo(first), 5);
        EXPECT_EQ(wireTo(second), 4);
    }

    auto andGate = std::make_shared<ElecAnd>();
    auto orGate = std::make_shared<ElecOr>();
    place(andGate, 930, 680);
    place(orGate, 1170, 680);
    // The first input's wire goes up: below it lies the second input.
    for (auto* gate :
         {static_cast<ElecLogicGate*>(andGate.get()), static_cast<ElecLogicGate*>(orGate.get())}) {
        // A negative drop of 110 puts the free end above the post.
        EXPECT_EQ(wireTo(gate->bposter0, -110), h1Frame);
        EXPECT_EQ(wireTo(gate->bposter1), h1Frame);
        EXPECT_EQ(wireTo(gate->bposter2), h1Frame);
    }

    // The lamp frames, the tap hints and the pixels are all read after this, once the animations
    // have had time to run.
    settle();
    EXPECT_EQ(lamps[0]->lamp->currentFrame(), 0);
    EXPECT_EQ(lamps[1]->lamp->currentFrame(), 4);
    EXPECT_EQ(lamps[2]->lamp->currentFrame(), 9);
    EXPECT_TRUE(lamps[3]->isDamage);
    EXPECT_EQ(lamps[3]->tisi->parent(), lamps[3].get()) << "the burnt lamp asks for a tap";
    ASSERT_TRUE(empty->installTisi);
    EXPECT_EQ(empty->installTisi->parent(), empty.get());
    EXPECT_TRUE(filled->lamp->visible());

    render();
    const std::string path = (test::pictureFolder() / "circuit-cells-lamps-gates.png").string();
    // A failed write ends the test, so the path printed next always names a picture that was
    // written.
    ASSERT_TRUE(platform::display::ImageCodec::writePng(shot, path));
    std::printf("gallery: %s\n", path.c_str());
    // The glass of the full lamp against the dark one.
    auto glass = [&](const ElecLamp& lamp) {
        // The point comes to (39.65, 7.85) in the lamp's own coordinates, so every lamp is sampled
        // at the same spot of its glass wherever it stands. It reads the last rendered bitmap, so
        // render must have run. The mask drops the alpha byte.
        const Point p = lamp.localToGlobal(Point(-28.35 + 68, -32.15 + 40));
        return shot.getPixel32(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF;
    };
    // Comparing two lamps from the same picture avoids fixing exact colours; the margin of 60
    // keeps small differences in blending from passing as a lit lamp.
    EXPECT_GT(galleryWarmth(glass(*lamps[2])), galleryWarmth(glass(*lamps[0])) + 60);
}
