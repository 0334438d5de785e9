// The bench draws the lines of neighbouring wires of one variant in one call,
// under their ends, and the picture is the one each wire drawn alone gives.
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "scene/core/RenderSupport.h"

#include <algorithm>
#include <cstdlib>

namespace labtest {
namespace {

using circuit::experimentalapparatus::electricity::ElecWire;

struct Difference {
    int pixels = 0;
    int worst = 0;
};

// How many pixels differ, and by how much at most in one colour.
Difference difference(const platform::display::BitmapData& a, const platform::display::BitmapData& b) {
    Difference d;
    const size_t count = size_t(a.width()) * size_t(a.height());
    for (size_t i = 0; i < count; ++i) {
        if (a.data()[i] == b.data()[i]) continue;
        ++d.pixels;
        for (int shift = 0; shift < 24; shift += 8)
            d.worst = std::max(d.worst,
                               std::abs(int(a.data()[i] >> shift & 0xFF) - int(b.data()[i] >> shift & 0xFF)));
    }
    return d;
}

class BenchContainerTest : public LabBenchFixture {
  protected:
    // The stage drawn once: its picture and its draw calls.
    uint32_t shoot(platform::display::BitmapData& shot) {
        scene::core::RenderSupport support;
        support.nextFrame();
        support.setOrthographicProjection(0, 0, 2048, 1536);
        scene::core::RenderSupport::clear(0x2b3440, 1.0);
        driver->stage()->render(support, 1.0);
        support.finishQuadBatch();
        stage3D->context3D()->drawToBitmapData(shot);
        return support.drawCount();
    }
};

TEST_F(BenchContainerTest, NeighbouringWiresOfOneVariantShareTheirCalls) {
    // Each on a row of its own, clear of the others: a run of four, a lamp, a
    // run of two, a red wire and a last plain one.
    std::vector<ElecWire*> wires;
    double y = 80;
    auto wire = [&](const char* kind) {
        auto shell = add(kind, 100, y);
        y += 170;
        wires.push_back(&dynamic_cast<ElecWire&>(*shell->component()));
    };
    for (int i = 0; i < 4; ++i)
        wire(WIRE);
    auto lamp = add(LAMP, 1200, 600);
    wire(WIRE);
    wire(WIRE);
    wire(RED_WIRE);
    wire(WIRE);
    // Between the runs by hand: the bench itself keeps apparatus under the wires.
    body->equipmentContainer->setChildIndex(lamp.get(), 4);
    frames(40);

    platform::display::BitmapData together(2048, 1536, false, 0xFF000000);
    const uint32_t togetherCalls = shoot(together);
    // A blend mode of its own keeps a wire's line out of any run.
    for (ElecWire* w : wires)
        w->lineLayer().setBlendMode("normal");
    platform::display::BitmapData alone(2048, 1536, false, 0xFF000000);
    const uint32_t aloneCalls = shoot(alone);

    // Alone, each wire takes two calls: its line and its ends. A run of n takes two.
    EXPECT_EQ(aloneCalls - togetherCalls, (4 - 1) * 2 + (2 - 1) * 2);
    // The same but for rounding: the lines' points are moved on the processor,
    // not by the GPU's matrix, which may tip a colour by one step here and there.
    const Difference same = difference(together, alone);
    EXPECT_LE(same.worst, 1);
    EXPECT_LT(same.pixels, 50);

    // A line that moves is drawn where it went.
    for (ElecWire* w : wires)
        w->lineLayer().setBlendMode("auto");
    wires[1]->h2_mc->setY(wires[1]->h2_mc->y() + 60);
    wires[1]->followLinkObj();
    frames(40);
    platform::display::BitmapData moved(2048, 1536, false, 0xFF000000);
    shoot(moved);
    for (ElecWire* w : wires)
        w->lineLayer().setBlendMode("normal");
    shoot(alone);
    const Difference stillSame = difference(moved, alone);
    EXPECT_LE(stillSame.worst, 1);
    EXPECT_LT(stillSame.pixels, 50);
    EXPECT_GT(difference(moved, together).pixels, 500);
}

} // namespace
} // namespace labtest
