// An apparatus tapped on the bench comes in front of the wires bound to it; the
// clips of those wires are still drawn over it (it does not look unwired),
// while a touch on a clip still finds the apparatus, as before.
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "scene/display/Quad.h"
#include "ui/PixelProbe.h"

namespace labtest {
namespace {

using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::electricity::ElecWire;

class RaisedWireEndTest : public LabBenchFixture {
  protected:
    RaisedWireEndTest() {
        loadStartupAssets();
        layer->addChildAt(std::make_shared<scene::display::Quad>(2048, 1536, 0x2b3440), 0);
    }
    platform::display::BitmapData shoot() {
        frames(3);
        platform::display::BitmapData shot(2048, 1536, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }
    // How many pixels of the rectangle differ between two pictures.
    static int changed(const platform::display::BitmapData& a, const platform::display::BitmapData& b,
                       const platform::geom::Rectangle& r) {
        int count = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                if (ui_test::channelDistance(ui_test::rgb(a, x, y), ui_test::rgb(b, x, y)) > 40) ++count;
        return count;
    }
};

TEST_F(RaisedWireEndTest, TheClipsOfATappedApparatusShowOverItAndTouchesStillFindIt) {
    // Meters show the clips of the wires bound to them.
    EquipmentShellPtr meter = add(AMMETER, 700, 600);
    EquipmentShellPtr wireShell = add(WIRE, 300, 300);
    auto& wire = dynamic_cast<ElecWire&>(*wireShell->component());
    auto& clip = *wire.h1_mc;
    ASSERT_TRUE(apparatustest::layWireEnd(wire, clip, dynamic_cast<BASEElectricity&>(*meter->component()),
                                          "bposter0"));
    ASSERT_TRUE(clip.bound());
    ASSERT_GT(clip.alpha(), 0);
    frames(2);

    // A tap on the meter's body brings it in front of the wire.
    const auto m = meter->getBounds(driver->stage().get());
    tap(m.x + m.width / 2, m.y + m.height * 0.7);
    frames(2);
    ASSERT_EQ(body->equipmentContainer->getChildIndex(meter.get()),
              body->equipmentContainer->numChildren() - 1);

    const auto c = clip.getBounds(driver->stage().get());
    const platform::geom::Point inClip(c.x + c.width / 2, c.y + c.height / 2);
    auto* hit = driver->stage()->hitTest(inClip, true);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(meter->contains(hit)) << "the touch finds the meter in front";

    const auto drawn = shoot();
    clip.setVisible(false);
    const auto without = shoot();
    clip.setVisible(true);
    EXPECT_GT(changed(drawn, without, c), int(c.width * c.height / 5)) << "the clip shows over the meter";
    EXPECT_EQ(driver->stage()->hitTest(inClip, true), hit) << "drawing moved, touches did not";
    EXPECT_FALSE(wire.h2_mc->bound()) << "the free end is drawn where it stands";
}

} // namespace
} // namespace labtest
