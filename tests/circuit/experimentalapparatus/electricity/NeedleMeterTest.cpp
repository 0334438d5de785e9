#include "circuit/experimentalapparatus/electricity/NeedleMeter.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/InlandAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/InlandVoltmeter.h"
#include "scene/display/Image.h"
#include "tween/TweenEngine.h"
#include "tween/core/Animation.h"

#include <functional>
#include <string>

using namespace apparatustest;
using namespace circuit::experimentalapparatus::electricity;

namespace {

// One meter kind with a needle: how to make it, give it a reading and find its needle.
struct Kind {
    const char* name;
    double swing; // seconds
    double first, second;
    std::function<std::shared_ptr<BASEElectricity>()> make;
    std::function<void(BASEElectricity&, double)> read;
    std::function<const scene::display::DisplayObject&(BASEElectricity&)> needle;
};

// A school meter's solve as the driver runs it: the reset pass, then the parts' voltages.
void solveSchool(BASEElectricity& apparatus, double u1) {
    auto& m = dynamic_cast<InlandMeterBase&>(apparatus);
    m.bar1_->setWorkPower(0);
    m.bar2_->setWorkPower(0);
    m.caculateBranchOver();
    m.bar1_->setWorkPower(u1);
    m.caculateBranchOver();
}

const Kind kinds[] = {
    {"ammeter", 0.5, 0.2, 0.5, [] { return std::make_shared<ElecAmpereMeter>(); },
     [](BASEElectricity& a, double amperes) { dynamic_cast<ElecAmpereMeter&>(a).setWorkElec(amperes); },
     [](BASEElectricity& a) -> const scene::display::DisplayObject& {
         return *dynamic_cast<ElecAmpereMeter&>(a).line;
     }},
    {"voltmeter", 0.5, 1, 2.5, [] { return std::make_shared<ElecVoltmeter>(); },
     [](BASEElectricity& a, double volts) { dynamic_cast<ElecVoltmeter&>(a).setWorkPower(volts); },
     [](BASEElectricity& a) -> const scene::display::DisplayObject& {
         return *dynamic_cast<ElecVoltmeter&>(a).line;
     }},
    // Their common part drops 0.01 V an ampere, and carries the whole voltage;
    // wired as marked the drop runs towards the common terminal.
    {"school ammeter", 0.2, -0.002, -0.005, [] { return std::make_shared<InlandAmpereMeter>(); }, solveSchool,
     [](BASEElectricity& a) -> const scene::display::DisplayObject& {
         return *dynamic_cast<InlandMeterBase&>(a).pointer;
     }},
    {"school voltmeter", 0.2, -1, -2.5, [] { return std::make_shared<InlandVoltmeter>(); }, solveSchool,
     [](BASEElectricity& a) -> const scene::display::DisplayObject& {
         return *dynamic_cast<InlandMeterBase&>(a).pointer;
     }},
};

class NeedleMeterTest : public BenchFixture {
  protected:
    NeedleMeterTest() { tween::TweenEngine::reset(); }
    ~NeedleMeterTest() override { tween::TweenEngine::reset(); }

    std::shared_ptr<BASEElectricity> placed(const Kind& kind) {
        auto m = kind.make();
        place(m);
        return m;
    }
    // One frame of the tweens `ms` after the last: a slow machine's frame.
    void lateFrame(double ms) {
        runtime.clock().advance(ms);
        tween::core::Animation::_updateRoot();
    }
};

// However long the first frame after a new reading takes, the needle ends on
// that reading: just placed, after a swing that ended, or cutting one off.
TEST_F(NeedleMeterTest, ANeedleLandsOnItsLatestReadingAfterALateFrame) {
    enum class Before { Placed, Settled, CutOff };
    for (const Kind& kind : kinds) {
        auto reference = placed(kind);
        kind.read(*reference, kind.second);
        runtime.advanceTime(1000);
        const double due = kind.needle(*reference).rotation();
        ASSERT_GT(std::abs(due - kind.needle(*placed(kind)).rotation()), 0.1) << kind.name;

        for (Before before : {Before::Placed, Before::Settled, Before::CutOff})
            for (double late : {1.0, 1.5, 4.0}) {
                SCOPED_TRACE(std::string(kind.name) + " case " + std::to_string(static_cast<int>(before)) +
                             " late x" + std::to_string(late));
                auto m = placed(kind);
                if (before != Before::Placed) {
                    kind.read(*m, kind.first);
                    runtime.advanceTime(before == Before::Settled ? 1000 : 50);
                }
                kind.read(*m, kind.second);
                lateFrame(kind.swing * late * 1000);
                EXPECT_NEAR(kind.needle(*m).rotation(), due, 1e-9);
            }
    }
}

} // namespace
