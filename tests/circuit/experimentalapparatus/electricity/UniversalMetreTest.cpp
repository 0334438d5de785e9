/*
 * Puts a multimeter on the test bench, works it through its knob, its solver results and its saved
 * records, and checks the mode, range label, read-out text and colour that follow. selectAt() sets
 * the angle and runs the release step directly, while touchKnob() sends touch events through the
 * knob. A solver result reaches the read-out only if it belongs to the selected mode, so a
 * position has to be chosen before a value is handed over. Delayed effects run on the fixture's
 * clock, which the tests advance by hand.
 */
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"

#include "../ApparatusTestKit.h"

#include "platform/lang/Object.h"
#include "scene/display/QuadBatch.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/text/TextField.h"
#include "scene/utils/Deg2Rad.h"
#include "tween/TweenEngine.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"

#include <cmath>
#include <limits>
#include <string>

using namespace apparatustest;
using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::electricity::UniversalMetre;
using platform::lang::Value;

namespace {

class UniversalMetreTest : public BenchFixture {
  protected:
    // The tween engine is shared by the whole process, so it is reset on both sides: no tween
    // leaks in from an earlier test or out into a later one.
    UniversalMetreTest() { tween::TweenEngine::reset(); }
    ~UniversalMetreTest() override { tween::TweenEngine::reset(); }

    // Releases the knob at `degrees` of rotation, as a finger lifted there would.
    static void selectAt(UniversalMetre& m, double degrees) {
        // The angle has to be in place first, since change_type() picks the position from it.
        m.angle = degrees;
        m.change_type();
    }
    // One touch of `phase` at a point of the meter (placed at the stage origin).
    static void touchKnob(UniversalMetre& m, std::string_view phase, double x, double y) {
        auto t = std::make_shared<scene::events::Touch>(0);
        t->setPhase(phase);
        t->setGlobalX(x);
        t->setGlobalY(y);
        // The event is dispatched straight at the knob, so no hit test takes part and points away
        // from the knob still reach it.
        t->setTarget(m.rotationButton.get());
        auto list = std::make_shared<scene::events::TouchEvent::TouchList>(1, t);
        m.rotationButton->dispatchEvent(std::make_shared<scene::events::TouchEvent>("touch", list));
    }
    uint32_t readOutColour(UniversalMetre& m) {
        // Recolouring waits on a short timer after a release, so the clock must move before the
        // field is validated and its format read.
        runtime.advanceTime(10);
        m.textOutput->validate();
        auto* renderer =
            dynamic_cast<ui::controls::text::BitmapFontTextRenderer*>(m.textOutput->textRenderer().get());
        // Zero stands for a renderer of another type and matches none of the expected colours.
        return renderer ? renderer->textFormat()->color : 0;
    }
    static Value record(const Value& rotation, const Value& angle) {
        auto obj = platform::lang::Object::make();
        obj->set("isDamage", Value(false));
        // An undefined argument leaves the key out, which sets a record lacking the value apart
        // from one holding a bad value.
        if (!rotation.isUndefined()) obj->set("rotation", rotation);
        if (!angle.isUndefined()) obj->set("angle", angle);
        return Value(obj);
    }
};

} // namespace

TEST_F(UniversalMetreTest, TheKnobSelectsTheNearestPositionWithTiesToTheLowerIndex) {
    struct Case {
        double degrees;
        size_t entry;
        const char* label;
        int mode;
    };
    // The knob's angle is the table angle plus 90, so 306 looks up 216 and selects entry 19.
    // Negative angles and their positive twins must agree: -36 with 324, and -180 with 180.
    const Case cases[] = {
        {0, 2, "200\nmV", 0},   // the untouched knob of a new meter
        {351, 0, "200\nmV", 0}, // halfway between table angles 252 and 270
        {99, 7, "750\nV", 0},   // halfway between 0 and 18
        {85, 7, "750\nV", 0},   // table angle -5
        {81, 6, "1000\nV", 0},  // table angle -9 wraps to 351
        {126, 9, "200\nuA", 1},  {144, 10, "2\nmA", 1},  {-180, 12, "200\nmA", 1},
        {180, 12, "200\nmA", 1}, {216, 14, "10\nA", 1},  {234, 15, "20\nMΩ", 2},
        {306, 19, "2\nKΩ", 2},   {324, 20, "200\nΩ", 2}, {-36, 20, "200\nΩ", 2},
    };
    auto m = std::make_shared<UniversalMetre>();
    place(m);
    EXPECT_EQ(m->category(), "多用电表") << "the stage arrival sets volts";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        selectAt(*m, c.degrees);
        const auto& entry = UniversalMetre::ro_arr()[c.entry];
        EXPECT_EQ(m->mytype, static_cast<double>(c.entry));
        // The knob snaps to its entry, with the angle folded into half a turn either way: entry 19
        // at 306 degrees reads back as -54.
        EXPECT_NEAR(m->rotationButton->rotation(),
                    std::remainder(scene::utils::deg2rad(entry.angle + 90), 2 * M_PI), 1e-12);
        EXPECT_EQ(m->miaoshu->rotation(), m->rotationButton->rotation());
        // Equal and opposite to the rotation of miaoshu, so the two cancel.
        EXPECT_NEAR(m->mstext->rotation(), -m->rotationButton->rotation(), 1e-12);
        EXPECT_EQ(m->mstext->text(), c.label);
        EXPECT_EQ(m->mode, c.mode);
        // The mode is readable both as a member and through the generic field access; the two must
        // not drift apart.
        EXPECT_EQ(m->field(BASEElectricity::Field::mode), c.mode);
        // Only the resistance mode, 2, puts the meter in the "power" category, and leaving that
        // mode must bring the old category back.
        EXPECT_EQ(m->category(), c.mode == 2 ? "power" : "多用电表");
    }
}

TEST_F(UniversalMetreTest, ReadOutsScaleToTheUnitAtFourDecimalsOnlyInTheirMode) {
    auto m = std::make_shared<UniversalMetre>();
    place(m);
    EXPECT_EQ(*m->textOutput->text(), "123456789") << "no solve has run";
    // The solver hands over COM's side of the branch: red 12.3 mV above COM.
    m->setWorkPower(-0.0123);
    EXPECT_EQ(*m->textOutput->text(), "12.3000") << "a new meter reads millivolts";

    struct Case {
        double degrees;
        void (UniversalMetre::*operation)(double);
        double value;
        const char* shown;
        const char* unsolved; // what a meter left out of the solve shows
    };
    // Currents and voltages change sign and resistance does not. At 126 degrees -0.0001234 A shows
    // as 123.4 uA, at 306 degrees 1500 ohms as 1.5, and at 198 degrees 2.00006 A is rounded up at
    // the fourth decimal.
    const Case cases[] = {{126, &UniversalMetre::setWorkElec, -0.0001234, "123.4000", "0"},
                          {306, &UniversalMetre::setWorkRes, 1500, "1.5000", "OL"},
                          {36, &UniversalMetre::setWorkPower, 3, "-3.0000", "0"},
                          {36, &UniversalMetre::setWorkPower, -1234.5, "1234.5000", "0"},
                          {198, &UniversalMetre::setWorkElec, -2.00006, "2.0001", "0"},
                          // What rounds to nothing has no sign.
                          {36, &UniversalMetre::setWorkPower, 4e-16, "0.0000", "0"},
                          {0, &UniversalMetre::setWorkPower, 4e-9, "0.0000", "0"},
                          {126, &UniversalMetre::setWorkElec, 1e-12, "0.0000", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        selectAt(*m, c.degrees);
        // Called after the selection because the mode decides the text: "OL" for resistance, "0"
        // otherwise. It also replaces the previous case's reading, so the next check sees only the
        // new result.
        m->setDef();
        EXPECT_EQ(*m->textOutput->text(), c.unsolved);
        (m.get()->*c.operation)(c.value);
        EXPECT_EQ(*m->textOutput->text(), c.shown);
    }
    // The other modes' results leave the read-out alone.
    selectAt(*m, 36);
    // The matching result comes first and the foreign ones after it, so any foreign write would be
    // the last one and would show.
    m->setWorkPower(-1);
    m->setWorkElec(7);
    m->setWorkRes(7);
    EXPECT_EQ(*m->textOutput->text(), "1.0000");
    selectAt(*m, 162);
    m->setWorkElec(-0.001);
    m->setWorkPower(9);
    m->setWorkRes(9);
    EXPECT_EQ(*m->textOutput->text(), "1.0000");
}

TEST_F(UniversalMetreTest, AlternatingVoltPositionsShowTheSizeOfAnAlternatingVoltage) {
    auto m = std::make_shared<UniversalMetre>();
    place(m);
    // The loop below sets this field, so the meter has to declare it.
    EXPECT_TRUE(m->declaresField(BASEElectricity::Field::alternating));
    struct Case {
        double degrees; // 90 and 108: 750 V and 200 V alternating; 36: 20 V direct
        bool alternating;
        double value;
        const char* shown;
    };
    // The sign is dropped only when the position and the voltage are both alternating. At 90
    // degrees 216 would otherwise read -216; with either condition missing, 3 still shows as -3.
    const Case cases[] = {{90, true, 216, "216.0000"}, {90, true, -216, "216.0000"},
                          {108, true, -3, "3.0000"},   {90, false, 3, "-3.0000"},
                          {108, false, -3, "3.0000"},  {36, true, 3, "-3.0000"},
                          {36, true, -3, "3.0000"},    {90, true, -4e-16, "0.0000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + (c.alternating ? " alternating " : " direct ") +
                     std::to_string(c.value));
        selectAt(*m, c.degrees);
        // Set before the voltage arrives, because the text is made when setWorkPower() runs.
        m->setField(BASEElectricity::Field::alternating, c.alternating ? 1 : 0);
        m->setWorkPower(c.value);
        EXPECT_EQ(*m->textOutput->text(), c.shown);
    }
}

TEST_F(UniversalMetreTest, ALongReadingShrinksSoEveryDigitShows) {
    auto m = std::make_shared<UniversalMetre>();
    place(m);
    selectAt(*m, 36); // 20 V
    struct Case {
        double solved; // COM over red
        const char* shown;
        bool shrinks;
    };
    // The long reading comes first, so the shorter ones after it also prove that the type size
    // goes back to 28.
    const Case cases[] = {{29997.8812, "-29997.8812", true}, {-1.5, "1.5000", false}, {0, "0.0000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        m->setWorkPower(c.solved);
        // The renderer's text, size and quads are current only after validation.
        m->textOutput->validate();
        auto* renderer =
            dynamic_cast<ui::controls::text::BitmapFontTextRenderer*>(m->textOutput->textRenderer().get());
        ASSERT_TRUE(renderer);
        EXPECT_EQ(renderer->text(), c.shown);
        // One quad is drawn per character, so "-29997.8812" needs 11. Counting bytes works because
        // these strings are plain ASCII.
        EXPECT_EQ(renderer->characterBatch()->numQuads(), static_cast<int32_t>(std::string(c.shown).size()))
            << "every character drawn, none cut off";
        if (c.shrinks)
            EXPECT_LT(renderer->textFormat()->size, 28);
        else
            EXPECT_EQ(renderer->textFormat()->size, 28);
    }
}

TEST_F(UniversalMetreTest, TheReadOutTakesTheColourOfTheUnit) {
    auto m = std::make_shared<UniversalMetre>();
    place(m);
    // Three knob positions for each colour, so the colour is shown to follow the kind of quantity
    // and not a single range.
    const std::pair<double, uint32_t> cases[] = {{0, 0xFFFF00},   {18, 0xFFFF00},  {90, 0xFFFF00},
                                                 {126, 0x8AF831}, {144, 0x8AF831}, {198, 0x8AF831},
                                                 {234, 0x88C6FF}, {270, 0x88C6FF}, {324, 0x88C6FF}};
    for (const auto& [degrees, colour] : cases) {
        SCOPED_TRACE(degrees);
        selectAt(*m, degrees);
        EXPECT_EQ(readOutColour(*m), colour);
        // Checks the stored colour as well as the one the renderer really uses.
        EXPECT_EQ(m->font_color, colour);
    }
}

TEST_F(UniversalMetreTest, TheRangeLabelShowsForTwoSecondsAfterTheLastReleaseAndNeverAfterRemoval) {
    auto m = std::make_shared<UniversalMetre>();
    auto shell = place(m);
    // The meter stands at the stage origin, so the knob's position serves as its global centre
    // too.
    const double kx = m->rotationButton->x(), ky = m->rotationButton->y();
    // A quarter turn clockwise: from right of the knob to below it.
    touchKnob(*m, "began", kx + 50, ky);
    // While the knob is held the meter refuses to be dragged, so turning the knob cannot move the
    // apparatus. The release must lift that again.
    EXPECT_TRUE(m->refusesBenchDrag());
    touchKnob(*m, "moved", kx + 35, ky + 35);
    touchKnob(*m, "moved", kx, ky + 50);
    EXPECT_NEAR(m->rotationButton->rotation(), M_PI / 2, 1e-9) << "the knob follows the finger freely";
    touchKnob(*m, "ended", kx, ky + 50);
    EXPECT_FALSE(m->refusesBenchDrag());
    EXPECT_EQ(m->mytype, 7.0) << "90 degrees is the 750 V position";
    EXPECT_EQ(m->mstext->text(), "750\nV");
    runtime.advanceTime(600);
    EXPECT_EQ(m->miaoshu->alpha(), 1);

    // A second release restarts the two seconds.
    runtime.advanceTime(1000);
    touchKnob(*m, "began", kx, ky + 50);
    touchKnob(*m, "ended", kx, ky + 50);
    // This is 1900 ms after the second release but 3500 after the first. If the first timer were
    // still running, the label would be gone by now.
    runtime.advanceTime(1900);
    EXPECT_EQ(m->miaoshu->alpha(), 1);
    // 2600 ms after the second release, which leaves time for the fade once the two seconds are
    // over.
    runtime.advanceTime(700);
    EXPECT_EQ(m->miaoshu->alpha(), 0);
    EXPECT_FALSE(m->miaoshu->visible());

    // Taken off the bench with both timers pending: neither fires.
    touchKnob(*m, "began", kx + 50, ky);
    touchKnob(*m, "ended", kx + 50, ky);
    runtime.advanceTime(600);
    // Read after 600 ms, when the recolouring for the voltage position has already run. The move
    // to 126 degrees then asks for another colour, and that request is still pending at the
    // removal.
    const uint32_t colour = m->font_color;
    m->angle = 126;
    m->change_type();
    shell->removeFromParent();
    // Both timer ids return to zero, the value for no timer pending.
    EXPECT_EQ(m->sett, 0u);
    EXPECT_EQ(m->sett1, 0u);
    runtime.advanceTime(3000);
    EXPECT_EQ(m->miaoshu->alpha(), 1) << "the label stays as it was";
    EXPECT_EQ(m->font_color, colour) << "the read-out is not recoloured";

    // Destroyed with them pending: nothing runs on the dead meter.
    auto gone = std::make_shared<UniversalMetre>();
    place(gone);
    touchKnob(*gone, "began", kx + 50, ky);
    touchKnob(*gone, "ended", kx + 50, ky);
    // The test lets go first, so the meter's life ends with the clearing of the bench while its
    // timers still wait.
    gone.reset();
    bench->removeChildren();
    EXPECT_NO_THROW(runtime.advanceTime(3000));
}

TEST_F(UniversalMetreTest, RecordsKeepTheKnobAndDamagedOnesRestoreANewKnob) {
    auto m = std::make_shared<UniversalMetre>();
    place(m);
    selectAt(*m, 306);
    auto saved = m->getData();
    EXPECT_NEAR(saved->get("angle").toNumber(), -54, 1e-9) << "the scene keeps rotations within half a turn";
    EXPECT_NEAR(saved->get("rotation").toNumber(), scene::utils::deg2rad(-54), 1e-12);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Value rotation, angle;
        size_t entry;
    };
    // The first record is the round trip. In the others a zero, damaged or missing value leads to
    // entry 2, where a new knob stands; one bad value is enough, even beside a usable angle such
    // as 40 or 30.
    const Case cases[] = {{saved->get("rotation"), saved->get("angle"), 19},
                          {Value(0), Value(0), 2},
                          {Value(nan), Value(40), 2},
                          {Value(1), Value("x"), 2},
                          {Value(), Value(), 2},
                          {Value(std::numeric_limits<double>::infinity()), Value(30), 2}};
    for (const Case& c : cases) {
        auto restored = std::make_shared<UniversalMetre>();
        place(restored);
        // Turns the knob away from entry 2 first, so a record that was merely ignored would leave
        // entry 14 and fail.
        selectAt(*restored, 216);
        restored->setData(record(c.rotation, c.angle));
        EXPECT_EQ(restored->mytype, static_cast<double>(c.entry));
        // A NaN or infinite rotation must not reach the display object.
        EXPECT_TRUE(std::isfinite(restored->rotationButton->rotation()));
    }
}

TEST_F(UniversalMetreTest, RepairReturnsToVoltsThenToTheKnobsKind) {
    auto m = std::make_shared<UniversalMetre>();
    place(m);
    selectAt(*m, 306);
    // Drops the solves caused by placing and selecting, so the count covers the repair alone.
    solver.calls.clear();
    m->repairE();
    EXPECT_EQ(m->mode, 2);
    EXPECT_EQ(solver.calls.size(), 3u) << "volts, the knob's kind, and the repair's own solve";
    // The order of the two posts matters: bposter0 is the negative side and bposter1 the anode,
    // and swapping the arguments must swap the answer.
    EXPECT_TRUE(m->is_reverse(m->bposter0.get(), m->bposter1.get()));
    EXPECT_FALSE(m->is_reverse(m->bposter1.get(), m->bposter0.get()));
    EXPECT_EQ(m->get_negative(), m->bposter0);
    EXPECT_EQ(m->get_anode(), m->bposter1);
}
