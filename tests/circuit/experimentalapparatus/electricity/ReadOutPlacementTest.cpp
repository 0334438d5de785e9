// Every read-out a student reads off an apparatus (the supply's voltage and
// range on both rows, the needle meters' readings, the multimeter's window
// and its range bubble, the energy meters' counters) lies on its apparatus:
// at its widest value, every pixel under its drawn text belongs to the
// apparatus's own picture, none to the bench around it.
#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyEURO.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyUSA.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/InlandAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/InlandElecEnergy.h"
#include "circuit/experimentalapparatus/electricity/InlandVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/geom/Rectangle.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Sprite.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace apparatustest;
using namespace circuit::experimentalapparatus::electricity;
using platform::geom::Rectangle;
using platform::lang::Value;

namespace {

// Used for the stage, the projection and the bitmap alike, so boxes measured on the stage can be
// used directly as pixel positions.
constexpr int kWidth = 700;
constexpr int kHeight = 500;

// One read-out: what it is called, the object drawn, and where its text is.
struct ReadOut {
    std::string name;
    // Hidden while the apparatus is drawn, then shown again.
    scene::display::DisplayObjectPtr shown;
    // A function rather than a stored box, so the text is measured at the moment of the check,
    // after its last change.
    std::function<Rectangle()> ink;
};

// A test places an apparatus, sets its read-outs to their widest and wraps them with label() or
// whole(). expectOnItsApparatus() then measures each one and tests the pixels beneath it.
class ReadOutPlacement : public BenchFixture {
  protected:
    ReadOutPlacement() : BenchFixture(kWidth, kHeight) {}

    // The apparatus alone on a clear stage: its pixels are the opaque ones.
    platform::display::BitmapData& render() {
        support.nextFrame();
        support.setOrthographicProjection(0, 0, kWidth, kHeight);
        scene::core::RenderSupport::clear(0x000000, 0.0);
        driver->stage()->render(support, 1.0);
        support.finishQuadBatch();
        // The bitmap is reused for each read-out, so it is wiped first: opaque pixels left from an
        // earlier picture could pass for the apparatus.
        shot.fillRect(Rectangle(0, 0, kWidth, kHeight), 0);
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }

    // The box of a label's drawn glyphs on the stage.
    ReadOut label(std::string name, const std::shared_ptr<ui::controls::Label>& l) {
        // The lambda holds the label by shared pointer but the fixture by bare this, so a ReadOut
        // must not outlive its test.
        return {std::move(name), l, [this, l] {
                    // A label lays out its text lazily. Without this the box could still belong to
                    // the previous text.
                    l->validate();
                    auto* r =
                        dynamic_cast<ui::controls::text::BitmapFontTextRenderer*>(l->textRenderer().get());
                    // An ASSERT cannot be used in a lambda that returns a value. The empty
                    // rectangle returned instead makes the size checks in expectOnItsApparatus()
                    // stop there.
                    EXPECT_TRUE(r);
                    return r ? r->characterBatch()->getBounds(driver->stage().get()) : Rectangle();
                }};
    }
    // For objects that are not labels: the bounds take in the whole object, not just its text.
    ReadOut whole(std::string name, const scene::display::DisplayObjectPtr& object) {
        return {std::move(name), object, [this, object] { return object->getBounds(driver->stage().get()); }};
    }

    // Each read-out, drawn, stands on the apparatus drawn without it. No
    // frame passes: the supply would take its unwired rows back.
    void expectOnItsApparatus(const std::vector<ReadOut>& readOuts) {
        for (const ReadOut& r : readOuts) {
            SCOPED_TRACE(r.name);
            // A hidden read-out would prove nothing, and the code below turns it visible again
            // without remembering its former state.
            ASSERT_TRUE(r.shown->visible());
            const Rectangle box = r.ink();
            // An empty box would leave the pixel loops nothing to visit and pass unnoticed. A
            // failed ASSERT leaves this function but not the calling test.
            ASSERT_GT(box.width, 0);
            ASSERT_GT(box.height, 0);
            // Its own pixels must not count as the apparatus. It comes back right after the
            // render, so the next read-out is tested with this one in place.
            r.shown->setVisible(false);
            const auto& picture = render();
            r.shown->setVisible(true);
            // Rounding inwards keeps to pixels wholly inside the box: from 10.4 to 20.6 the loop
            // visits 11 to 19. Alpha is the top byte, and a pixel under 128, less than half
            // opaque, counts as outside.
            int outside = 0;
            for (int y = int(std::ceil(box.y)); y < int(std::floor(box.bottom())); ++y)
                for (int x = int(std::ceil(box.x)); x < int(std::floor(box.right())); ++x)
                    if ((picture.getPixel32(x, y) >> 24) < 128) ++outside;
            EXPECT_EQ(outside, 0) << "pixels of (" << box.x << ", " << box.y << ", " << box.width << ", "
                                  << box.height << ") off the apparatus";
        }
    }

    scene::core::RenderSupport support;
    platform::display::BitmapData shot{kWidth, kHeight, true, 0};
};

TEST_F(ReadOutPlacement, TheSuppliesVoltageAndRangeOnBothRows) {
    struct Row {
        const char* name;
        int mode;
        const char* shown;
        const char* range;
    };
    for (const Row& row : {Row{"alternating", 1, "240V", "240V"}, Row{"direct", 0, "20V", "20V"}}) {
        SCOPED_TRACE(row.name);
        auto supply = std::make_shared<ElecPowerStudent>();
        auto shell = place(supply, 100, 150);
        // The one frame runs before the values are set, since a later one would undo them.
        frames(1);
        // The knob at its stop, the power on.
        supply->ros->setRotation(supply->upperLimit);
        // The knob is not dragged here, so its picture and its value are set separately and must
        // agree. open_jiao() comes after them and the mode.
        supply->now_ro = supply->maxValue;
        supply->power_mode = row.mode;
        supply->open_jiao();
        supply->showt->setVisible(true);
        // Confirms that the settings gave the full read-out, so the boxes measured next are those
        // of the intended texts.
        ASSERT_EQ(*supply->showt->text(), row.shown);
        ASSERT_EQ(*supply->mt->text(), row.range);
        expectOnItsApparatus({label("read-out", supply->showt), label("range", supply->mt)});
        // The next supply goes to the same place, and one left behind could lend it opaque pixels.
        shell->removeFromParent();
    }
}

TEST_F(ReadOutPlacement, TheNeedleMetersReadings) {
    // The title is reached through a static_cast, so a row's make and title must name matching
    // types.
    struct Meter {
        const char* name;
        std::function<std::shared_ptr<BASEElectricity>()> make;
        std::function<std::shared_ptr<shell::base::ZvLabel>(BASEElectricity&)> title;
        const char* widest;
    };
    const Meter meters[] = {
        {"ammeter", [] { return std::make_shared<ElecAmpereMeter>(); },
         [](BASEElectricity& m) { return static_cast<ElecAmpereMeter&>(m).title; }, "-119.999 A"},
        {"voltmeter", [] { return std::make_shared<ElecVoltmeter>(); },
         [](BASEElectricity& m) { return static_cast<ElecVoltmeter&>(m).title; }, "-119.999V"},
        {"school ammeter", [] { return std::make_shared<InlandAmpereMeter>(); },
         [](BASEElectricity& m) { return static_cast<InlandMeterBase&>(m).title; }, "-3.59 A"},
        {"school voltmeter", [] { return std::make_shared<InlandVoltmeter>(); },
         [](BASEElectricity& m) { return static_cast<InlandMeterBase&>(m).title; }, "-17.99 V"},
    };
    for (const Meter& m : meters) {
        SCOPED_TRACE(m.name);
        auto meter = m.make();
        auto shell = place(meter, 150, 120);
        auto title = m.title(*meter);
        // The text is written straight into the label, so no reading has to be driven that far.
        title->setText(std::string(m.widest));
        expectOnItsApparatus({label("reading", title)});
        shell->removeFromParent();
    }
}

TEST_F(ReadOutPlacement, TheMultimetersWindowAndItsRangeAtEveryPosition) {
    auto meter = std::make_shared<UniversalMetre>();
    place(meter, 200, 60);
    frames(1);
    meter->angle = 36; // 20 V
    meter->change_type();
    // The window shows the voltage with its sign turned, so a positive value brings out the minus
    // and gives the longest text, eleven characters.
    meter->setWorkPower(29997.8812);
    ASSERT_EQ(*meter->textOutput->text(), "-29997.8812");
    expectOnItsApparatus({label("window", meter->textOutput)});
    for (const auto& position : UniversalMetre::ro_arr()) {
        // Entries with next set are passed over; the rest supply the angles to try.
        if (position.next) continue;
        SCOPED_TRACE(position.angle);
        meter->angle = position.angle;
        meter->change_type();
        // Only the alpha is forced. The bubble must already be visible after change_type(), or the
        // check stops at its first ASSERT.
        meter->miaoshu->setAlpha(1);
        expectOnItsApparatus({whole("range bubble", meter->miaoshu)});
    }
}

TEST_F(ReadOutPlacement, TheEnergyMetersCounters) {
    // The three kinds share a base class that holds the digits in arr, so one loop serves them.
    const std::vector<std::shared_ptr<ElecEnergyMeter>> meters = {std::make_shared<ElecEnergyEURO>(),
                                                                  std::make_shared<ElecEnergyUSA>(),
                                                                  std::make_shared<InlandElecEnergy>()};
    for (const auto& meter : meters) {
        SCOPED_TRACE(meter->classType());
        auto shell = place(meter, 200, 100);
        // All six places show an 8, so no counter is measured with a narrow digit such as 1.
        meter->setData(energyCounterRecord(888888, {"8", "8", "8", "8", "8", "8"}));
        std::vector<ReadOut> digits;
        for (size_t i = 0; i < meter->arr.size(); ++i)
            digits.push_back(label("digit " + std::to_string(i), meter->arr[i]));
        // Each digit is hidden in turn while the others stay drawn.
        expectOnItsApparatus(digits);
        shell->removeFromParent();
    }
}

} // namespace
