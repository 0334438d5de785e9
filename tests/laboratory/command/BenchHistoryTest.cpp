// The history of the whole laboratory as a student makes it, by real touches
// on the bench and its panels: what goes on moving after a touch (a blade's
// swing, a burst) is recorded where it stops, through undo, redo and a save
// taken at once; one action is one step, a touch that changes nothing is none,
// and a repair from a panel is a step like any other change there.
#include "ExperimentCommandKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/Battery.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecLampAndHolder.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeDoubleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSlideRheostat.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/command/SameBench.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/property/PropertySet.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/display/Quad.h"
#include "tween/FullTween.h"
#include "ui/controls/Button.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace experimenttest;

namespace {

namespace el = circuit::experimentalapparatus::electricity;
using circuit::experimentalapparatus::BASEElectricity;
using mediatortest::EquipmentShell;
using mediatortest::EquipmentShellPtr;
using platform::geom::Point;

const std::string KIND = "experimentalApparatus.Electricity::";

std::string number(double v) {
    return Value(std::round(v * 1000) / 1000).toString();
}

class BenchHistoryTest : public ExperimentFixture {
  protected:
    BenchHistoryTest() { screen->setSolver(&real); }
    ~BenchHistoryTest() override {
        if (screen) screen->equipmentRemoveChildren();
    }

  public:
    // For the table's places, touches and looks.
    using ExperimentFixture::add;
    using ExperimentFixture::move;
    using ExperimentFixture::press;
    using ExperimentFixture::release;

    // The first apparatus of kind T on the bench now (a rebuild makes new ones).
    template <typename T> T* find() {
        for (int i = 0; i < shells(); ++i)
            if (auto* found = dynamic_cast<T*>(shellAt(i)->component().get())) return found;
        return nullptr;
    }
    EquipmentShellPtr shellAt(int i) {
        return std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(i));
    }
    Point middleOf(const scene::display::DisplayObject& o) {
        const auto b = o.getBounds(screen->stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // A point where a finger meets the apparatus itself, not a wire end over it.
    Point bodyOf(const scene::display::DisplayObjectContainer& apparatus) {
        const auto b = apparatus.getBounds(screen->stage());
        for (double fy = 0.5; fy < 0.95; fy += 0.1)
            for (double fx = 0.5; fx < 0.95; fx += 0.1)
                for (const double side : {1.0, -1.0}) {
                    const Point p(b.x + b.width * (0.5 + side * (fx - 0.5)), b.y + b.height * fy);
                    const auto* hit = screen->stage()->hitTest(p, true);
                    if (hit && apparatus.contains(hit)) return p;
                }
        ADD_FAILURE() << "the apparatus is out of the finger's reach";
        return middleOf(apparatus);
    }
    void tap(const Point& p) {
        press(p.x, p.y);
        release(p.x, p.y);
    }
    void drag(const Point& from, const Point& to, int steps = 4) {
        press(from.x, from.y);
        for (int i = 1; i <= steps; ++i)
            move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        release(to.x, to.y);
    }
    // A finger on a circle of radius 40 about `hub`, turned from `from` through
    // `by` degrees (clockwise from straight up).
    void turn(const Point& hub, double from, double by) {
        auto at = [&](double degrees) {
            const double a = degrees * std::numbers::pi / 180;
            return Point(hub.x + 40 * std::sin(a), hub.y - 40 * std::cos(a));
        };
        press(at(from - 0.5).x, at(from - 0.5).y);
        for (int i = 0; i <= 6; ++i)
            move(at(from + by * i / 6).x, at(from + by * i / 6).y);
        release(at(from + by).x, at(from + by).y);
    }
    void wire(const EquipmentShellPtr& a, const char* from, const EquipmentShellPtr& b, const char* to) {
        auto shell = add(KIND + "ElecWire", 1200, 300);
        ASSERT_TRUE(shell);
        auto& w = dynamic_cast<el::ElecWire&>(*shell->component());
        ASSERT_TRUE(
            apparatustest::layWireEnd(w, *w.h1_mc, dynamic_cast<BASEElectricity&>(*a->component()), from));
        ASSERT_TRUE(
            apparatustest::layWireEnd(w, *w.h2_mc, dynamic_cast<BASEElectricity&>(*b->component()), to));
    }
    // A 6 V cell, a knife switch and `lamp` (a kind whose posts are
    // "lightPoster0" and "lightPoster1" or "bposter0" and "bposter1") in one
    // loop; the switch open. Closing it burns the lamp.
    EquipmentShellPtr burnableLoop(const std::string& lamp, const char* post0, const char* post1) {
        auto cell = add(KIND + "Battery", 400, 900);
        dynamic_cast<el::Battery&>(*cell->component())
            .deassignData(Value(platform::lang::Array::make({Value(6)})));
        auto knife = add(KIND + "ElecSinglePloeSingleThrowSwitch", 800, 500);
        auto bulb = add(lamp, 1100, 900);
        wire(cell, "bposter1", knife, "bposter0");
        wire(knife, "bposter1", bulb, post0);
        wire(bulb, post1, cell, "bposter0");
        return knife;
    }
    void tapHandle(const EquipmentShellPtr& knife) {
        tap(middleOf(*dynamic_cast<el::ElecSinglePloeSingleThrowSwitch&>(*knife->component()).btn));
    }
    std::string lampLook(el::ElecLampBase* lamp) {
        if (!lamp) return "no lamp";
        const bool burst = lamp->animation->parent() != nullptr;
        return std::string(lamp->isDamage ? "burnt" : "whole") + (lamp->lamp->visible() ? " bulb" : "") +
               (burst ? " burst at " + std::to_string(lamp->animation->currentFrame()) : "");
    }
    bool redoEnabled() const { return screen->settingToolView->restoreButton->isEnabled(); }

    circuit::Elect_Update real;
};

// One kind whose state goes on moving, or could, after the touch that set it.
struct Moving {
    const char* name;
    // Places what the touch works on and answers the shell it touches.
    std::function<EquipmentShellPtr(BenchHistoryTest&)> place;
    std::function<void(BenchHistoryTest&, const EquipmentShellPtr&)> touch;
    // What the student sees of it, read from the bench as it is now.
    std::function<std::string(BenchHistoryTest&)> look;
};

// Taken at the touch's end, at once, the step holds what the apparatus comes
// to rest at: undo shows the bench before the touch, redo the bench after it,
// undoing a later step comes back to it, and so does a save taken at once.
TEST_F(BenchHistoryTest, WhatMovesOnAfterATouchIsRecordedWhereItStops) {
    auto placeOne = [](const char* kind) {
        return [kind](BenchHistoryTest& t) { return t.add(KIND + kind, 900, 800); };
    };
    const Moving cases[] = {
        {"a knife switch closed by a tap on its handle", placeOne("ElecSinglePloeSingleThrowSwitch"),
         [](BenchHistoryTest& t, const EquipmentShellPtr& s) {
             t.tapHandle(s);
             EXPECT_TRUE(tween::FullTween::isTweening(
                 Value(dynamic_cast<el::ElecSinglePloeSingleThrowSwitch&>(*s->component()).ganMc)))
                 << "the blade still swings when the step is taken";
         },
         [](BenchHistoryTest& t) {
             auto* s = t.find<el::ElecSinglePloeSingleThrowSwitch>();
             return std::string(s->isBreak ? "open" : "closed") + " at " + number(s->ganMc->rotation());
         }},
        {"a changeover lever swung to the left contact", placeOne("ElecSinglePloeDoubleThrowSwitch"),
         [](BenchHistoryTest& t, const EquipmentShellPtr& s) {
             const Point p =
                 t.middleOf(*dynamic_cast<el::ElecSinglePloeDoubleThrowSwitch&>(*s->component()).btn);
             t.drag(p, {p.x - 400, p.y + 50});
         },
         [](BenchHistoryTest& t) {
             auto* s = t.find<el::ElecSinglePloeDoubleThrowSwitch>();
             return "type " + std::to_string(s->type) + " at " + number(s->ganMc->rotation());
         }},
        {"a multimeter's knob turned", placeOne("UniversalMetre"),
         [](BenchHistoryTest& t, const EquipmentShellPtr& s) {
             auto& m = dynamic_cast<el::UniversalMetre&>(*s->component());
             t.turn(m.localToGlobal(Point(m.rotationButton->x(), m.rotationButton->y())), 90, -100);
         },
         [](BenchHistoryTest& t) {
             // Its first two positions are both 200 mV: the knob's angle tells them apart.
             auto* m = t.find<el::UniversalMetre>();
             return "mode " + std::to_string(m->mode) + " at " + number(m->rotationButton->rotation());
         }},
        {"the supply's knob turned", placeOne("ElecPowerStudent"),
         [](BenchHistoryTest& t, const EquipmentShellPtr& s) {
             auto& p = dynamic_cast<el::ElecPowerStudent&>(*s->component());
             t.turn(p.localToGlobal(Point(p.ros->x(), p.ros->y())), -90, 100);
         },
         [](BenchHistoryTest& t) {
             auto* p = t.find<el::ElecPowerStudent>();
             return number(p->validPower()) + " V, knob at " + number(p->now_ro);
         }},
        {"the supply's power button", placeOne("ElecPowerStudent"),
         [](BenchHistoryTest& t, const EquipmentShellPtr& s) {
             auto& p = dynamic_cast<el::ElecPowerStudent&>(*s->component());
             t.tap(p.localToGlobal(Point(p.powobM->x() + 46, p.powobM->y() + 32)));
         },
         [](BenchHistoryTest& t) {
             auto* p = t.find<el::ElecPowerStudent>();
             return std::string(p->power_open ? "on" : "off") + " frame " +
                    std::to_string(p->powobM->currentFrame()) + (p->showt->visible() ? " shown" : "");
         }},
        {"a rheostat's slider pulled", placeOne("ElecSlideRheostat"),
         [](BenchHistoryTest& t, const EquipmentShellPtr& s) {
             auto& r = dynamic_cast<el::ElecSlideRheostat&>(*s->component());
             const Point p = r.drager->localToGlobal(Point(30, 15));
             t.drag(p, {p.x + 150, p.y});
         },
         [](BenchHistoryTest& t) {
             auto* r = t.find<el::ElecSlideRheostat>();
             return "at " + number(r->per) + ", " + number(r->drager->x());
         }},
        {"a lamp burnt by closing its switch",
         [](BenchHistoryTest& t) {
             return t.burnableLoop(KIND + "ElecLamp", "lightPoster0", "lightPoster1");
         },
         [](BenchHistoryTest& t, const EquipmentShellPtr& s) {
             t.tapHandle(s);
             EXPECT_TRUE(t.find<el::ElecLamp>()->animation->isPlaying()) << "the burst still plays";
         },
         [](BenchHistoryTest& t) { return t.lampLook(t.find<el::ElecLamp>()); }},
        {"a lamp in its holder burnt by closing its switch",
         [](BenchHistoryTest& t) {
             return t.burnableLoop(KIND + "ElecLampAndHolder", "bposter0", "bposter1");
         },
         [](BenchHistoryTest& t, const EquipmentShellPtr& s) {
             t.tapHandle(s);
             EXPECT_TRUE(t.find<el::ElecLampAndHolder>()->animation->isPlaying()) << "the burst still plays";
         },
         [](BenchHistoryTest& t) { return t.lampLook(t.find<el::ElecLampAndHolder>()); }},
    };
    for (const Moving& c : cases) {
        SCOPED_TRACE(c.name);
        facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION, Value(),
                                 std::string(AppStr::NEW_PROJECT_NOTIFICATION));
        EquipmentShellPtr touched = c.place(*this);
        ASSERT_TRUE(touched);
        wait(1);
        // The bench as laid out, recorded as the touches that laid it would.
        facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(screen->getEquipmentShellDataArray()),
                                 std::string(AppStr::SAVE_RESTORE_UNDO));
        const std::string before = c.look(*this);
        const uint32_t steps = data->undoArray->length();

        c.touch(*this, touched);
        EXPECT_EQ(data->undoArray->length(), steps + 1) << "one step, at the touch's end";
        save("at once");
        touched.reset();
        wait(1);
        const std::string after = c.look(*this);
        ASSERT_NE(after, before) << "the touch changed it";

        // Each rebuild shows it so at once, not moving there again (a burst
        // played over, a lamp in its holder burning anew), and stays so.
        auto expect = [&](const std::string& look, const char* when) {
            frames(2);
            EXPECT_EQ(c.look(*this), look) << when << ", at once";
            wait(1);
            EXPECT_EQ(c.look(*this), look) << when;
        };
        undo();
        expect(before, "undone");
        EXPECT_TRUE(redoEnabled());
        redo();
        expect(after, "redone");

        add(mediatortest::DRY_CELL, 1500, 1300);
        undo();
        expect(after, "a later step undone");

        open(stored(ExperimentData::NAME()));
        expect(after, "saved at once and reopened");
    }
}

} // namespace

namespace {

// One thing a teacher does, and whether it changes the bench.
struct Action {
    const char* name;
    bool changes;
    std::function<void()> act;
};

// Every action that changes the bench is one step, whatever touches and
// notifications it takes; one that changes nothing (a tap that opens a panel,
// while a wire's line still swings) is none. So each undo takes back one
// action, back to the empty bench, and walks back through the benches the
// actions left.
TEST_F(BenchHistoryTest, EveryActionIsOneStepAndEachUndoTakesOneBack) {
    auto shellOf = [](auto* apparatus) {
        return std::dynamic_pointer_cast<EquipmentShell>(apparatus->parent()->shared_from_this());
    };
    auto panel = [this] {
        return std::dynamic_pointer_cast<laboratory::view::property::PropertySet>(screen->minSet);
    };
    auto tapLamp = [this] { tap(bodyOf(*find<el::ElecLamp>())); };
    const Action actions[] = {
        {"a cell from the toolbox", true, [this] { add(KIND + "Battery", 400, 1000); }},
        {"a lamp from the toolbox", true, [this] { add(KIND + "ElecLamp", 900, 1000); }},
        {"a tap on the lamp opens its panel", false, tapLamp},
        {"the next rating in the panel", true,
         [&] {
             tap(middleOf(*panel()->rightBtn));
             wait(0.5);
         }},
        {"the cell dragged", true,
         [this] {
             const Point p = middleOf(*find<el::Battery>());
             drag(p, {p.x + 60, p.y + 90});
         }},
        {"a supply from the toolbox", true, [this] { add(KIND + "ElecPowerStudent", 1150, 500); }},
        {"a tap on the supply's case", false,
         [this] { tap(find<el::ElecPowerStudent>()->localToGlobal(Point(430, 30))); }},
        {"a wire from the toolbox", true, [this] { add(KIND + "ElecWire", 500, 500); }},
        {"the wire's end pulled", true,
         [this] {
             const Point p = middleOf(*find<el::ElecWire>()->h1_mc);
             drag(p, {p.x - 150, p.y + 200});
         }},
        {"a tap on the lamp while the wire's line swings", false, tapLamp},
        {"a knife switch from the toolbox", true,
         [this] { add(KIND + "ElecSinglePloeSingleThrowSwitch", 300, 650); }},
        {"the switch closed by a tap", true,
         [&] { tapHandle(shellOf(find<el::ElecSinglePloeSingleThrowSwitch>())); }},
        {"the lamp deleted from its panel", true,
         [&] {
             tapLamp();
             tap(middleOf(*panel()->delBtn));
         }},
    };
    // The bench each step leaves, settled, to compare each undo with.
    std::vector<Value> benches{Value::null()};
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        a.act();
        wait(1);
        if (a.changes) benches.push_back(Value(screen->getEquipmentShellDataArray()));
        EXPECT_EQ(data->undoArray->length(), benches.size() - 1);
    }
    ASSERT_FALSE(find<el::ElecLamp>()) << "the last action deleted the lamp";
    EXPECT_TRUE(find<el::ElecSinglePloeSingleThrowSwitch>()->ganMc->rotation() == 0);

    for (size_t back = benches.size() - 1; back-- > 0;) {
        SCOPED_TRACE("undone to step " + std::to_string(back));
        undo();
        wait(1);
        // A tap that changes nothing still brings what it lands on to the
        // front; the step before it takes that order.
        EXPECT_TRUE(laboratory::command::SameBench::sameInAnyOrder(
            Value(screen->getEquipmentShellDataArray()), benches[back]));
        // The rebuilt bench is the step's own: a tap on it is still no step,
        // and the steps undone wait for redo.
        if (auto* cell = find<el::Battery>()) {
            tap(middleOf(*cell));
            wait(1);
            EXPECT_EQ(data->undoArray->length(), back);
            EXPECT_EQ(data->restoreArray->length(), benches.size() - 1 - back);
        }
    }
    EXPECT_EQ(shells(), 0);
}

} // namespace

namespace {

// A repair from the panel is a step like the panel's other changes: undoing a
// later step keeps the lamp mended, and undo and redo take the repair back and
// bring it back.
TEST_F(BenchHistoryTest, ARepairFromThePanelIsAStepOfTheHistory) {
    auto look = [this] {
        auto* lamp = find<el::ElecLamp>();
        return std::string(lamp->lamp->visible() ? "bulb" : "") + (lamp->animation->parent() ? "burst" : "");
    };
    EquipmentShellPtr knife = burnableLoop(KIND + "ElecLamp", "lightPoster0", "lightPoster1");
    wait(1);
    tapHandle(knife);
    wait(1);
    const std::string burnt = look();
    ASSERT_EQ(burnt, "burst");
    // Opened again, so that the mended lamp stays whole.
    tapHandle(knife);
    wait(1);
    tap(bodyOf(*find<el::ElecLamp>()));
    auto panel = std::dynamic_pointer_cast<laboratory::view::property::PropertySet>(screen->minSet);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->parent());
    ASSERT_TRUE(panel->repairBtn->visible());
    const uint32_t steps = data->undoArray->length();
    tap(middleOf(*panel->repairBtn));
    wait(1);
    const std::string mended = look();
    ASSERT_EQ(mended, "bulb");
    EXPECT_EQ(data->undoArray->length(), steps + 1);

    add(mediatortest::DRY_CELL, 1500, 1300);
    undo();
    wait(1);
    EXPECT_EQ(look(), mended) << "a later step undone";
    undo();
    wait(1);
    EXPECT_EQ(look(), burnt) << "the repair undone";
    redo();
    wait(1);
    EXPECT_EQ(look(), mended) << "the repair redone";
}

} // namespace

namespace {

// The counter of the meter on the bench now, leftmost digit first, with its
// count of turns.
std::string counterOf(const el::ElecEnergyMeter& meter) {
    std::string out;
    for (auto digit = meter.arr.rbegin(); digit != meter.arr.rend(); ++digit)
        out += (*digit)->text().value_or("-");
    return out + " (" + number(meter.lap_n) + " turns)";
}

// The household lesson, each step the student's: 216 V from the supply's
// alternating output through an energy meter to three 15 W, 220 V lamps in
// parallel, each behind its own switch. While the meter counts, a later step
// undone and redone leaves it on the bench: it counts on from where it stood,
// its disc turning on, never showing less than just before; a save keeps the
// count it reached, and the experiment reopens on that count.
TEST_F(BenchHistoryTest, AnEnergyMeterCountsOnThroughUndoAndRedoAndReopensOnItsSavedCount) {
    for (const char* kind : {"InlandElecEnergy", "ElecEnergyEURO", "ElecEnergyUSA"}) {
        SCOPED_TRACE(kind);
        facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION, Value(),
                                 std::string(AppStr::NEW_PROJECT_NOTIFICATION));
        auto supply = add(KIND + "ElecPowerStudent", 300, 400);
        auto meter = add(KIND + kind, 900, 350);
        EquipmentShellPtr switches[3], lamps[3];
        for (int i = 0; i < 3; ++i) {
            switches[i] = add(KIND + "ElecSinglePloeSingleThrowSwitch", 250 + 450 * i, 800);
            lamps[i] = add(KIND + "ElecLamp", 300 + 450 * i, 1250);
            dynamic_cast<el::ElecLamp&>(*lamps[i]->component())
                .deassignData(Value(platform::lang::Array::make({Value(15), Value(220)})));
        }
        ASSERT_TRUE(supply && meter && switches[2] && lamps[2]);
        wire(supply, "bposter0", meter, "bposter0");
        for (int i = 0; i < 3; ++i) {
            wire(meter, "bposter1", switches[i], "bposter0");
            wire(switches[i], "bposter1", lamps[i], "lightPoster0");
            // A supply's post takes one wire: the lamps' returns join before it.
            if (i < 2) wire(lamps[i], "lightPoster1", lamps[i + 1], "lightPoster1");
        }
        wire(lamps[2], "lightPoster1", supply, "bposter1");
        if (HasFatalFailure()) return;
        auto& s = dynamic_cast<el::ElecPowerStudent&>(*supply->component());
        ASSERT_EQ(s.power_mode, 1) << "wired on the alternating row";
        s.now_ro = s.rangle_arr[0] * 216 / 240;
        s.open_jiao();
        s.power_open = true;
        s.bar1_->isBreak = false;
        s.timerHandle();
        wait(1);
        facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(screen->getEquipmentShellDataArray()),
                                 std::string(AppStr::SAVE_RESTORE_UNDO));

        auto meterNow = [this] { return find<el::ElecEnergyMeter>(); };
        tapHandle(switches[0]);
        tapHandle(switches[1]);
        wait(2);
        const Value stepBefore = lastSnapshot();
        tapHandle(switches[2]);
        ASSERT_NE(lastSnapshot().asArray(), stepBefore.asArray()) << "the third lamp switched on is a step";
        wait(2);
        ASSERT_GT(meterNow()->lap_n, 20) << "the meter counts";

        for (const char* step : {"undone", "redone"}) {
            SCOPED_TRACE(step);
            const std::string before = counterOf(*meterNow());
            const double mark = meterNow()->speed_head->x();
            if (std::string(step) == "undone")
                undo();
            else
                redo();
            ASSERT_TRUE(meterNow());
            EXPECT_EQ(counterOf(*meterNow()), before) << "at once";
            EXPECT_EQ(meterNow()->speed_head->x(), mark) << "the disc turns on from where it stood";
            const double laps = meterNow()->lap_n;
            wait(2);
            EXPECT_GT(meterNow()->lap_n, laps + 20) << "counting on";
        }

        save("counted");
        const std::string saved = counterOf(*meterNow());
        wait(1);
        ASSERT_NE(counterOf(*meterNow()), saved) << "counted on after the save";
        open(stored(ExperimentData::NAME()));
        ASSERT_TRUE(meterNow());
        EXPECT_EQ(counterOf(*meterNow()), saved) << "reopened";
    }
}

} // namespace
