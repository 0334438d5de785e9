// The meters as a student sees them, drawn headless into one picture under
// build/: the multimeter on a volt, an ampere and an ohm position, the needle
// voltmeter at rest, mid-scale and burnt, the school meters on each range and
// one burnt, the energy meter mid-turn with a count.
#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/ElecVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/InlandAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/InlandElecEnergy.h"
#include "circuit/experimentalapparatus/electricity/InlandVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "support/PictureFolder.h"
#include "tween/TweenEngine.h"

#include <cstdio>
#include <filesystem>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecVoltmeter;
using circuit::experimentalapparatus::electricity::InlandAmpereMeter;
using circuit::experimentalapparatus::electricity::InlandElecEnergy;
using circuit::experimentalapparatus::electricity::InlandMeterBase;
using circuit::experimentalapparatus::electricity::InlandVoltmeter;
using circuit::experimentalapparatus::electricity::UniversalMetre;

namespace {

// The stage and the bitmap share this size, so a stage unit is one pixel of the picture and the
// colour checks can index it with stage coordinates. The lowest row starts at 730 and the last
// school column at 1220.
constexpr int kMetersGalleryWidth = 1560;
constexpr int kMetersGalleryHeight = 1060;

class MetersGalleryPictureTest : public resourcetest::ResourceFixture {
  protected:
    MetersGalleryPictureTest() : ResourceFixture(kMetersGalleryWidth, kMetersGalleryHeight) {
        // The tween engine is reached through static calls, so it is reset on the way in and out
        // to keep one test's tweens from running in another.
        tween::TweenEngine::reset();
        bench->solver = &solver;
        driver->stage()->addChild(bench);
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont(
            "SYSTEM_FONT", platform::lang::Value(EmbeddedAsset::get("SystemFont_0_png")),
            platform::lang::Value(EmbeddedAsset::get("SystemFont_fnt")));
    }
    ~MetersGalleryPictureTest() override {
        // The bench holds the address of solver, which is destroyed before the base fixture and
        // its stage, so it is taken off the stage first.
        bench->removeFromParent();
        tween::TweenEngine::reset();
    }
    // Returns the concrete type, so callers can reach the meter's own members. The shell carries
    // the position and the meter sits inside it. The meter is handed to the bench before its shell
    // joins the bench.
    template <typename T> std::shared_ptr<T> put(std::shared_ptr<T> meter, double x, double y) {
        auto shell = std::make_shared<TestShell>(meter);
        shell->setX(x);
        shell->setY(y);
        shell->addChild(meter);
        bench->handOver(*meter);
        bench->addChild(shell);
        return meter;
    }
    // Puts a multimeter in the top row. The angle is a field, so change_type() has to follow it
    // for the new position to take effect.
    std::shared_ptr<UniversalMetre> multimeter(double degrees, double value, double x) {
        auto m = put(std::make_shared<UniversalMetre>(), x, 20);
        m->angle = degrees;
        m->change_type();
        // The range bubble is forced on at full strength, so it is in the picture without waiting
        // for a fade.
        m->miaoshu->setAlpha(1);
        m->miaoshu->setVisible(true);
        // The solver's voltage and current run from COM to the red socket.
        m->setWorkPower(-value);
        m->setWorkElec(-value);
        // Resistance has no direction and keeps its sign. All three quantities are given, so the
        // same helper serves the volt, ampere and ohm positions.
        m->setWorkRes(value);
        return m;
    }
    // Puts a school meter in the bottom row with u1 and u2 as the voltages over its two parts. The
    // branch is worked out only after both are set. A u2 of 0 leaves the second part without a
    // drop, as on the small range.
    template <typename T> std::shared_ptr<T> school(double u1, double u2, double x) {
        auto m = put(std::make_shared<T>(), x, 730);
        m->bar1_->setWorkPower(u1);
        m->bar2_->setWorkPower(u2);
        m->caculateBranchOver();
        return m;
    }
    platform::display::BitmapData& render() {
        support.nextFrame();
        support.setOrthographicProjection(0, 0, width, height);
        // The opaque background has red 43, green 52 and blue 64, too dark to pass for one of the
        // read-out colours checked later.
        scene::core::RenderSupport::clear(0x2B3440, 1.0);
        driver->stage()->render(support, 1.0);
        // Quads are gathered into batches, so the last batch has to be flushed before the
        // read-back or its images would be absent.
        support.finishQuadBatch();
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }

    // Declared before bench and so destroyed after it, since the bench keeps a bare pointer to it.
    RecordingSolver solver;
    std::shared_ptr<ShellBench> bench = std::make_shared<ShellBench>();
    scene::core::RenderSupport support;
    platform::display::BitmapData shot{kMetersGalleryWidth, kMetersGalleryHeight, true, 0};
};

} // namespace

TEST_F(MetersGalleryPictureTest, EveryMeterInItsTellingStates) {
    // The values fit their ranges: 12.345 V under 20 V, 146.3415 mA under 200 mA and 1.5 KΩ under
    // 2 KΩ.
    auto volts = multimeter(36, 12.345, 20);     // 20 V
    auto amps = multimeter(180, 0.1463415, 290); // 200 mA
    auto ohms = multimeter(306, 1500, 560);      // 2 KΩ

    put(std::make_shared<ElecVoltmeter>(), 840, 40);
    auto mid = put(std::make_shared<ElecVoltmeter>(), 1140, 40);
    mid->setWorkPower(1.5);
    auto burnt = put(std::make_shared<ElecVoltmeter>(), 840, 380);
    burnt->setWorkPower(4);

    // Wired as marked, the parts' voltages run towards the common terminal.
    school<InlandAmpereMeter>(-0.004, 0, 20);     // 0.4 A on 0.6 A
    school<InlandAmpereMeter>(-0.02, -0.08, 320); // 2 A on 3 A
    school<InlandVoltmeter>(-2, 0, 620);          // 2 V on 3 V
    school<InlandVoltmeter>(-5, -5, 920);         // 10 V on 15 V
    // At 0.01 V an ampere, 0.007 V means 0.7 A, past the 0.6 A range, so this one burns.
    auto out = school<InlandAmpereMeter>(-0.007, 0, 1220);

    // Sixty frames make two seconds, long enough for the needles to finish swinging. The juggler
    // counts in seconds and the runtime in milliseconds, hence the two step sizes.
    for (int i = 0; i < 60; ++i) {
        scene::core::SceneDriver::juggler()->advanceTime(1.0 / 30);
        runtime.advanceTime(1000.0 / 30);
    }
    // Put down last, so the frames above do not turn its disc on.
    auto energy = put(std::make_shared<InlandElecEnergy>(), 300, 400);
    // The count is loaded as a record, so the meter need not turn through it.
    auto record = platform::lang::Object::make();
    record->set("lap_n", platform::lang::Value(1234));
    auto digits = platform::lang::Array::make();
    for (const char* d : {"3", "2", "1", "0", "0", "0"})
        digits->push(platform::lang::Value(d));
    record->set("labelTextArray", platform::lang::Value(digits));
    energy->setData(platform::lang::Value(record));
    scene::core::SceneDriver::juggler()->advanceTime(1.0 / 60); // its digits draw
    energy->setWorkPower(0.05e-6);                              // 0.05 A through its 1e-6 ohm
    // The disc is stepped by hand, and no frame follows before the picture is taken.
    for (int i = 0; i < 2; ++i)
        energy->start_animation();
    render();
    const std::string path = (test::pictureFolder("galleries") / "meters.png").string();
    ASSERT_TRUE(platform::display::ImageCodec::writePng(shot, path));
    std::printf("gallery: %s\n", path.c_str());

    // The read-outs glow in their unit's colour inside the LCD window.
    auto lcdHasColour = [&](const UniversalMetre& m, int channelMask) {
        // The window's corner is given in the meter's own coordinates and mapped to the stage, so
        // the check follows the meter wherever it was put.
        const auto at = m.localToGlobal(platform::geom::Point(30, 20));
        for (int y = static_cast<int>(at.y); y < at.y + 44; ++y)
            for (int x = static_cast<int>(at.x); x < at.x + 180; ++x) {
                const uint32_t c = shot.getPixel32(x, y) & 0xFFFFFF;
                // The shifts bind tighter than the masks: 0xFFFF00 splits into red 255, green 255
                // and blue 0, which counts as yellow.
                const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
                // channelMask is a plain index from 0 to 2, not a set of bits. One matching pixel
                // is enough. The red limit of 180 keeps yellow from counting as green.
                if (channelMask == 0 && r > 200 && g > 200 && b < 100) return true; // yellow
                if (channelMask == 1 && g > 200 && r < 180 && b < 120) return true; // green
                if (channelMask == 2 && b > 200 && r < 180 && g > 150) return true; // light blue
            }
        return false;
    };
    EXPECT_TRUE(lcdHasColour(*volts, 0));
    EXPECT_TRUE(lcdHasColour(*amps, 1));
    EXPECT_TRUE(lcdHasColour(*ohms, 2));
    // The pixels do not tell whether a meter burnt, so the burnt state is checked through tisi,
    // which must hang on the meter itself.
    EXPECT_EQ(burnt->needlePart->tisi->parent(), burnt.get());
    EXPECT_EQ(out->needlePart->tisi->parent(), out.get());
}
