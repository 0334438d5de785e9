// A raised label (an apparatus's rating) is drawn over a wire that lies over
// it on the bench, while touches still find the wire first: only the drawing
// order changes, not the stacking.
#include "../LabScreenKit.h"

#include "laboratory/view/equipment/BenchContainer.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "shell/base/BaseEquipment.h"
#include "shell/base/ZvLabel.h"
#include "ui/PixelProbe.h"

namespace {

class RaisedLabelTest : public labscreentest::LabScreenFixture {
  protected:
    RaisedLabelTest() : LabScreenFixture(512, 384) {
        addApparatusFont();
        bench = std::make_shared<shell::base::BaseEquipment>();
        apparatus = std::make_shared<scene::display::Sprite>();
        label = std::make_shared<shell::base::ZvLabel>();
        label->setSize(80);
        label->setText("8888");
        label->setX(400);
        label->setY(400);
        apparatus->addChild(label);
        bench->addChild(apparatus);
        // A dark wire across the label, in front of the apparatus as bound wires are.
        wire = std::make_shared<scene::display::Quad>(800, 400, 0x101060);
        wire->setX(200);
        wire->setY(300);
        bench->addChild(wire);
        under->addChild(bench);
    }
    // How many of the label's pixels show light (the white text) on the screen.
    int lightPixels() {
        frames(3);
        platform::display::BitmapData shot(512, 384, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        int count = 0;
        // The label's area in screen pixels (a quarter of the logical stage).
        for (int y = 100; y < 100 + 30; ++y)
            for (int x = 100; x < 100 + 90; ++x)
                if ((ui_test::rgb(shot, x, y) & 0xFF00) > 0xC000) ++count;
        return count;
    }

    std::shared_ptr<shell::base::BaseEquipment> bench;
    std::shared_ptr<scene::display::Sprite> apparatus;
    std::shared_ptr<shell::base::ZvLabel> label;
    std::shared_ptr<scene::display::Quad> wire;
};

} // namespace

TEST_F(RaisedLabelTest, ARaisedLabelShowsOverTheWireWhichStillTakesTheTouch) {
    struct Case {
        bool raised;
        bool shows;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        label->setRaised(c.raised);
        EXPECT_EQ(lightPixels() > 20, c.shows) << "raised " << c.raised;
        platform::geom::Point inLabel(420, 420);
        EXPECT_EQ(driver->stage()->hitTest(inLabel, true), wire.get()) << "raised " << c.raised;
        EXPECT_EQ(bench->getChildIndex(wire.get()), 1);
    }
    // Alone, away from a bench, it draws in place.
    label->setRaised(true);
    apparatus->removeFromParent();
    wire->removeFromParent();
    under->addChild(apparatus);
    EXPECT_GT(lightPixels(), 20);
}

// The laboratory's own bench draws its children its own way (runs of wires in
// one call); its labels are raised all the same.
TEST_F(RaisedLabelTest, TheLaboratoryBenchRaisesItsLabelsToo) {
    auto labBench = std::make_shared<laboratory::view::equipment::BenchContainer>();
    bench->removeFromParent();
    labBench->addChild(apparatus);
    labBench->addChild(wire);
    under->addChild(labBench);
    label->setRaised(true);
    EXPECT_GT(lightPixels(), 20);
}
