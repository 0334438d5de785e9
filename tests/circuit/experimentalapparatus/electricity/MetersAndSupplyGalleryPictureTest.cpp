// A gallery of the supply, the capacitor, the ammeter and the energy meters in
// the states a student meets, drawn headless and written under the build folder.
#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/Capacitance.h"
#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyEURO.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyUSA.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "scene/animation/Juggler.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "support/PictureFolder.h"
#include "tween/TweenEngine.h"

#include <cstdio>
#include <filesystem>

using namespace apparatustest;
using namespace circuit::experimentalapparatus::electricity;
using platform::geom::Point;
using platform::lang::Value;

namespace {

// The fixture, the projection and the bitmap all use this one size, so a stage coordinate is also
// a bitmap pixel. The colour check at the end of the gallery test reads pixels on that basis.
constexpr int kGalleryWidth = 1420;
constexpr int kGalleryHeight = 720;

class MetersAndSupplyGallery : public BenchFixture {
  protected:
    // Tweens left by an earlier test would move needles in the picture, so the shared engine
    // starts empty.
    MetersAndSupplyGallery() : BenchFixture(kGalleryWidth, kGalleryHeight) { tween::TweenEngine::reset(); }
    ~MetersAndSupplyGallery() override { tween::TweenEngine::reset(); }

    // Takes stage coordinates. The touch processor is advanced after each phase, so that the press
    // is handled before the release is queued and the two arrive as separate steps of one tap.
    void press(const Point& at) {
        for (auto phase : {scene::events::TouchPhase::BEGAN, scene::events::TouchPhase::ENDED}) {
            driver->touchProcessor()->enqueue(0, phase, at.x, at.y);
            driver->touchProcessor()->advanceTime(0.016);
        }
    }
    // The projection and the clear must come before the stage is drawn, and finishQuadBatch before
    // the copy, so that quads still waiting in the batch reach the picture. The result is the
    // member shot, which the next call overwrites.
    platform::display::BitmapData& render() {
        support.nextFrame();
        support.setOrthographicProjection(0, 0, kGalleryWidth, kGalleryHeight);
        scene::core::RenderSupport::clear(0x2B3440, 1.0);
        driver->stage()->render(support, 1.0);
        support.finishQuadBatch();
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }

    scene::core::RenderSupport support;
    platform::display::BitmapData shot{kGalleryWidth, kGalleryHeight, true, 0};
};

} // namespace

TEST_F(MetersAndSupplyGallery, EveryKindInItsTypicalStates) {
    auto off = std::make_shared<ElecPowerStudent>();
    auto on = std::make_shared<ElecPowerStudent>();
    place(off, 20, 60);
    place(on, 520, 60);
    auto capacitor = std::make_shared<Capacitance>();
    place(capacitor, 1040, 120);
    frames(1);
    // Knob half-way and the power on.
    on->ros->setRotation(on->lowLimit + on->maxValue / 2);
    on->now_ro = on->maxValue / 2;
    // The button is hit at an offset inside powobM, converted to stage coordinates because the
    // touch queue expects those.
    press(on->localToGlobal(Point(on->powobM->x() + 46, on->powobM->y() + 32)));
    ASSERT_TRUE(on->power_open);

    std::shared_ptr<ElecAmpereMeter> meters[3];
    // The three ammeters show three states: no current, 0.3 as a normal reading and 0.8 as a
    // burn-out, which the ASSERT on tisi confirms before the picture is taken.
    for (int i = 0; i < 3; ++i) {
        meters[i] = std::make_shared<ElecAmpereMeter>();
        place(meters[i], 20 + i * 300, 380);
    }
    meters[1]->setWorkElec(0.3);
    meters[2]->setWorkElec(0.8);
    auto euro = std::make_shared<ElecEnergyEURO>();
    auto usa = std::make_shared<ElecEnergyUSA>();
    place(euro, 940, 400);
    place(usa, 1180, 400);
    // The digits are the turns without their last place, lowest first: 1234 turns give 123, stored
    // as "3", "2", "1", and 47 turns give "4".
    euro->setData(energyCounterRecord(47, {"4 ", "0 ", "0 ", "0 ", "0 ", "0 "}));
    usa->setData(energyCounterRecord(1234, {"3", "2", "1", "0", "0", "0"}));
    // The arguments come to 5.85e-8 and 4.95e-8. Both marks must still be visible after the frames
    // below, as the last two checks require, so larger values or more frames may need those checks
    // looked at again.
    euro->setWorkEnergy(0.13 * 900 / 2e9);
    usa->setWorkEnergy(0.11 * 900 / 2e9);
    frames(3);
    runtime.advanceTime(600); // the needles' swings and the burn's re-solve
    // Movie clips follow the juggler and not the runtime advanced above, so the burn needs its own
    // 40 steps of 1/30 s, about 1.3 s.
    for (int i = 0; i < 40; ++i)
        scene::core::SceneDriver::juggler()->advanceTime(1.0 / 30);
    ASSERT_EQ(meters[2]->meter->tisi->parent(), meters[2].get());

    render();
    const std::string path = (test::pictureFolder("galleries") / "meters-and-supply.png").string();
    ASSERT_TRUE(platform::display::ImageCodec::writePng(shot, path));
    std::printf("gallery: %s\n", path.c_str());

    // The lit button is red where the dark one is not.
    auto red = [&](const ElecPowerStudent& s) {
        const Point c = s.localToGlobal(Point(s.powobM->x() + 46, s.powobM->y() + 47));
        // The shift binds tighter than the mask, so this takes bits 16 to 23, the red part of an
        // ARGB pixel: the background 0xFF2B3440 gives 0x2B.
        return shot.getPixel32(static_cast<int>(c.x), static_cast<int>(c.y)) >> 16 & 0xFF;
    };
    // The margin of 80 out of 255 keeps small differences in shading from passing as a lit button.
    EXPECT_GT(red(*on), red(*off) + 80);
    EXPECT_TRUE(on->showt->visible());
    EXPECT_EQ(*on->showt->text(), "120V");
    EXPECT_TRUE(euro->speed_head->visible());
    EXPECT_TRUE(usa->speed_head->visible());
}

TEST_F(MetersAndSupplyGallery, EveryKindIsMadeByItsSavedClassName) {
    for (const char* name :
         {"ElecPowerStudent", "Capacitance", "ElecAmpereMeter", "ElecEnergyEURO", "ElecEnergyUSA"}) {
        const std::string qualified = std::string("experimentalApparatus.Electricity::") + name;
        SCOPED_TRACE(qualified);
        // An unknown name or a class outside BASEElectricity leaves made null, and the ASSERT then
        // ends the whole test, not just this name. The name written by getData has to equal the
        // one given to create, or a saved apparatus could not be made again from its record.
        auto made = std::dynamic_pointer_cast<circuit::experimentalapparatus::BASEElectricity>(
            circuit::experimentalapparatus::EABase::create(qualified));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->classType(), qualified);
        EXPECT_EQ(made->getData()->get("classType").toString(), qualified);
    }
}
