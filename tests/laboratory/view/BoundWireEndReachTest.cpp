// A wire bound to an apparatus lies over it, whatever touched the apparatus
// last: its end shows up to the terminal, and a finger on the end takes it off
// the terminal, never the apparatus with it. The rheostat's slider, which the
// clip on its bar's end would cover, is drawn over the clip and moves where it
// is seen.
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeDoubleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSlideRheostat.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "ui/PixelProbe.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace labtest {
namespace {

using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::electricity::ElecPowerStudent;
using circuit::experimentalapparatus::electricity::ElecSinglePloeDoubleThrowSwitch;
using circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch;
using circuit::experimentalapparatus::electricity::ElecSlideRheostat;
using circuit::experimentalapparatus::electricity::ElecWire;
using circuit::experimentalapparatus::utils::DynamicMovieClip;
using platform::geom::Point;

// Each row of the table below appends a class name to this prefix to get the string that add()
// takes.
constexpr const char* KIND = "experimentalApparatus.Electricity::";

// The table's touches receive a BoundWireEndReachTest&. A test class derived from it may not call
// protected members through such a reference, so the helpers they use have to be public here.
class BoundWireEndReachTest : public LabBenchFixture {
  public:
    // For the touches of the table below.
    using LabBenchFixture::move;
    using LabBenchFixture::press;
    using LabBenchFixture::release;
    using LabBenchFixture::tap;

    // The object's own x and y, carried through its parent to the stage. The object must have a
    // parent. This is its origin, not its middle, and the origin is what moves one for one with
    // the finger during a drag.
    Point stageOf(const scene::display::DisplayObject& o) const {
        return o.parent()->localToGlobal(Point(o.x(), o.y()));
    }
    // The middle of the bounds on the stage, taken without asking the hit test what lies there. It
    // serves the switch handles; where something may lie on top, pointWhere is used.
    Point middleOf(const scene::display::DisplayObject& o) const {
        const auto b = o.getBounds(driver->stage().get());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // The point of the object's bounds nearest their middle where the stage's
    // hit test finds what `finds` accepts; `what` names it in a failure.
    Point pointWhere(const scene::display::DisplayObject& object,
                     const std::function<bool(scene::display::DisplayObject*)>& finds,
                     const char* what) const {
        // The factors run 0.5, 0.6 up to 0.9, and the limit of 0.95 keeps rounding from losing the
        // last one. The signs mirror them about the middle: fx 0.7 with sx -1 gives 0.3 of the
        // width. Rows are the outer loop, so the whole middle row is tried before the rows at 0.6
        // and 0.4 of the height.
        const auto b = object.getBounds(driver->stage().get());
        for (double fy = 0.5; fy < 0.95; fy += 0.1)
            for (double fx = 0.5; fx < 0.95; fx += 0.1)
                for (const double sx : {1.0, -1.0})
                    for (const double sy : {1.0, -1.0}) {
                        const Point p(b.x + b.width * (0.5 + sx * (fx - 0.5)),
                                      b.y + b.height * (0.5 + sy * (fy - 0.5)));
                        if (finds(driver->stage()->hitTest(p, true))) return p;
                    }
        // A function that returns a value can't use the ASSERT macros, so the failure is only
        // recorded and the middle is returned. The calling test goes on with that point.
        ADD_FAILURE() << what << " is out of the finger's reach";
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // A point where the finger meets the apparatus itself, on none of the
    // wires over it and on no part named as a button.
    Point bodyPoint(const EquipmentShellPtr& shell) const {
        // Wires sit in shells of their own, so a hit on one fails contains(). Only the name of the
        // hit object itself is looked at, not the names of its parents.
        return pointWhere(
            *shell,
            [&](scene::display::DisplayObject* hit) {
                return hit && shell->contains(hit) && hit->name().find("button") == std::string::npos;
            },
            "the apparatus");
    }
    // A point where the finger meets the wire end, where no other end lying
    // over it (on a neighbouring terminal) is met first.
    Point pointOn(const scene::display::DisplayObject& end) const {
        // The hit must be this very object; a neighbouring end of the same class does not count.
        return pointWhere(
            end, [&](scene::display::DisplayObject* hit) { return hit == &end; }, "the end");
    }
    // Moves in equal parts, the last of them at the target, where the finger is then lifted. With
    // 4 steps over 120 units the finger is seen at 30, 60, 90 and 120.
    void drag(const Point& from, const Point& to, int steps = 4) {
        press(from.x, from.y);
        for (int i = 1; i <= steps; ++i)
            move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        release(to.x, to.y);
    }
};

// One kind of touch on the apparatus, made through the stage.
using Touching = std::function<void(BoundWireEndReachTest&, const EquipmentShellPtr&)>;

// The name goes into the failure trace, and the function makes the touch on whichever shell the
// current round has built.
struct Touch {
    const char* name;
    Touching touch;
};

// One row of the table: an apparatus, the terminals to wire and the touches that only it can take.
struct Kind {
    const char* name;
    std::string classType;
    // The terminals wired; none: every terminal shown.
    std::vector<const char*> posts;
    // Touches of its own controls, beside the tap and the move every kind takes.
    std::vector<Touch> controls;
};

// Each row and each of its touches gets a round of its own: build the apparatus, lay a wire end on
// each chosen terminal, touch the apparatus, check that the wires still lie above it, then pull
// the ends off one after another. The 24 rows give 48 rounds of tap and move and 7 of their own
// controls, 55 in all.
TEST_F(BoundWireEndReachTest, EveryBoundEndComesOffByFingerAfterAnyTouchOfItsApparatus) {
    // This local hides the fixture's tap() inside the test; the lambda reaches that one through t.
    const Touch tap{"tap", [](BoundWireEndReachTest& t, const EquipmentShellPtr& s) {
                        const Point p = t.bodyPoint(s);
                        t.tap(p.x, p.y);
                    }};
    // This shifts the apparatus by about 90 and 60 with its wires bound, so the places of shell
    // and ends are read only after the touch.
    const Touch moveIt{"move", [](BoundWireEndReachTest& t, const EquipmentShellPtr& s) {
                           const Point p = t.bodyPoint(s);
                           t.drag(p, {p.x + 90, p.y + 60});
                       }};
    // A quarter turn about the origin of ros at a radius of 40, from its left to its top. Stage y
    // grows downwards, so the sine is subtracted: at 30 degrees the finger is about 34.6 left of
    // the hub and 20 above it, and at 90 degrees exactly where it is released.
    const Touch knob{"knob", [](BoundWireEndReachTest& t, const EquipmentShellPtr& s) {
                         const auto& supply = dynamic_cast<ElecPowerStudent&>(*s->component());
                         const Point hub = supply.localToGlobal(Point(supply.ros->x(), supply.ros->y()));
                         t.press(hub.x - 40, hub.y);
                         for (int d = 10; d <= 90; d += 10) {
                             const double a = d * std::numbers::pi / 180;
                             t.move(hub.x - 40 * std::cos(a), hub.y - 40 * std::sin(a));
                         }
                         t.release(hub.x, hub.y - 40);
                     }};
    const Touch power{"button", [](BoundWireEndReachTest& t, const EquipmentShellPtr& s) {
                          const auto& supply = dynamic_cast<ElecPowerStudent&>(*s->component());
                          const Point p =
                              supply.localToGlobal(Point(supply.powobM->x() + 46, supply.powobM->y() + 32));
                          t.tap(p.x, p.y);
                      }};
    // The pointer carries only a type. Callers pass a null one and it is not dereferenced;
    // decltype recovers the switch class from it, so one lambda serves both switches, each with
    // its own btn.
    const auto handle = [](const char* name, auto* kind) {
        return Touch{name, [kind](BoundWireEndReachTest& t, const EquipmentShellPtr& s) {
                         using Switch = std::remove_pointer_t<decltype(kind)>;
                         // The cast is to a reference, so a component of another class throws
                         // std::bad_cast instead of giving null.
                         const Point p = t.middleOf(*dynamic_cast<Switch&>(*s->component()).btn);
                         t.tap(p.x, p.y);
                     }};
    };
    // The start is a point in the slider's own coordinates, so it follows the slider wherever it
    // stands; the drag then runs level, 150 to the right.
    const Touch slider{"slider", [](BoundWireEndReachTest& t, const EquipmentShellPtr& s) {
                           const auto& rheostat = dynamic_cast<ElecSlideRheostat&>(*s->component());
                           const Point p = rheostat.drager->localToGlobal(Point(30, 15));
                           t.drag(p, {p.x + 150, p.y});
                       }};

    // Shared by two rows, which wire the supply's terminals a pair at a time.
    const std::string supply = std::string(KIND) + "ElecPowerStudent";
    const Kind kinds[] = {
        {"dry cell", std::string(KIND) + "DryBattery", {}, {}},
        {"battery", std::string(KIND) + "Battery", {}, {}},
        {"battery holder", std::string(KIND) + "BatteryHolder", {}, {}},
        {"lamp", std::string(KIND) + "ElecLamp", {}, {}},
        {"lamp holder", std::string(KIND) + "ElecLampHolder", {}, {}},
        {"lamp in holder", std::string(KIND) + "ElecLampAndHolder", {}, {}},
        {"resistor", std::string(KIND) + "ElecResistance", {}, {}},
        {"rheostat", std::string(KIND) + "ElecSlideRheostat", {}, {slider}},
        {"single-throw switch",
         std::string(KIND) + "ElecSinglePloeSingleThrowSwitch",
         {},
         {handle("button", static_cast<ElecSinglePloeSingleThrowSwitch*>(nullptr))}},
        {"double-throw switch",
         std::string(KIND) + "ElecSinglePloeDoubleThrowSwitch",
         {},
         {handle("button", static_cast<ElecSinglePloeDoubleThrowSwitch*>(nullptr))}},
        {"diode", std::string(KIND) + "ElecTwo", {}, {}},
        {"and gate", std::string(KIND) + "ElecAnd", {}, {}},
        {"or gate", std::string(KIND) + "ElecOr", {}, {}},
        {"school ammeter", std::string(KIND) + "ElecAmpereMeter", {}, {}},
        {"school voltmeter", std::string(KIND) + "ElecVoltmeter", {}, {}},
        {"multimeter", std::string(KIND) + "UniversalMetre", {}, {}},
        {"ammeter", std::string(KIND) + "InlandAmpereMeter", {}, {}},
        {"voltmeter", std::string(KIND) + "InlandVoltmeter", {}, {}},
        {"supply's first row", supply, {"bposter0", "bposter1"}, {knob, power}},
        {"supply's second row", supply, {"bposter2", "bposter3"}, {knob, power}},
        {"capacitor", std::string(KIND) + "Capacitance", {}, {}},
        {"energy meter", std::string(KIND) + "InlandElecEnergy", {}, {}},
        {"European energy meter", std::string(KIND) + "ElecEnergyEURO", {}, {}},
        {"American energy meter", std::string(KIND) + "ElecEnergyUSA", {}, {}},
    };

    for (const Kind& kind : kinds) {
        // A touch leaves the apparatus moved, switched or turned, so the rounds do not share one:
        // the bench is cleared and a new apparatus added for each.
        std::vector<Touch> touches{tap, moveIt};
        touches.insert(touches.end(), kind.controls.begin(), kind.controls.end());
        for (const Touch& touching : touches) {
            SCOPED_TRACE(std::string(kind.name) + ", after a " + touching.name);
            body->equipmentRemoveChildren();
            EquipmentShellPtr shell = add(kind.classType.c_str(), 500, 500);
            ASSERT_TRUE(shell);
            auto& apparatus = dynamic_cast<BASEElectricity&>(*shell->component());
            frames(1);
            std::vector<std::string> posts(kind.posts.begin(), kind.posts.end());
            if (posts.empty())
                for (const auto& terminal : apparatus.bPsArr) {
                    // A terminal is wired only if its poster exists and is on the stage, it has a
                    // name to be wired by, and the poster has been placed: one still at (0, 0) is
                    // passed over.
                    const auto post = terminal->binPoster();
                    if (post && post->stage() && terminal->name && (post->x() != 0 || post->y() != 0))
                        posts.push_back(*terminal->name);
                }
            // With no terminals the loops below would check nothing and the round would pass. The
            // assertion ends the whole test, later rows included.
            ASSERT_GE(posts.size(), 2u);
            // One wire on each terminal, pulled out after the apparatus, so each lies over it.
            std::vector<DynamicMovieClip*> ends;
            for (const std::string& post : posts) {
                // The number of ends laid so far spaces the wires: 200, 300, 400 and so on down
                // the bench. Only h1_mc is bound; the wire's other end is left alone.
                auto& wire =
                    dynamic_cast<ElecWire&>(*add(WIRE, 100, 200 + 100 * double(ends.size()))->component());
                ASSERT_TRUE(apparatustest::layWireEnd(wire, *wire.h1_mc, apparatus, post)) << post;
                // Pushed in the order of posts, so ends[i] is the end on posts[i], which the trace
                // below relies on. The pointers do not own the ends and are used only until the
                // bench is cleared for the next round.
                ends.push_back(wire.h1_mc.get());
            }
            frames(2);

            touching.touch(*this, shell);
            frames(2);
            // Read after the touch, since a touch may change the order of the children. A higher
            // index is drawn later, so on top. The end's grandparent is the wire's shell, the
            // object that is a sibling of the apparatus.
            const int own = body->equipmentContainer->getChildIndex(shell.get());
            for (DynamicMovieClip* end : ends)
                EXPECT_GT(body->equipmentContainer->getChildIndex(end->parent()->parent()), own)
                    << "the wire lies over the apparatus";

            for (size_t i = 0; i < ends.size(); ++i) {
                SCOPED_TRACE(posts[i]);
                DynamicMovieClip& end = *ends[i];
                // The touch itself must not have loosened the end, or the press below would prove
                // nothing.
                ASSERT_TRUE(end.bound());
                // Taken afresh for each end, after any move by the touch. The comparison at the
                // end is exact, as pulling a wire must not shift the apparatus at all.
                const double x = shell->x(), y = shell->y();
                const Point from = pointOn(end);
                // Each end gets its own place to be dropped, 40 above the one before: 1300, 1260,
                // 1220.
                const Point to(1700, 1300 - 40 * double(i));
                // The offset from the finger to the end's origin, taken before the press. With the
                // origin at (510, 480) and the finger at (500, 470) it is (10, 10), so a finger at
                // (600, 500) should have the end at (610, 510).
                const Point grip(stageOf(end).x - from.x, stageOf(end).y - from.y);
                press(from.x, from.y);
                // Checked before any move: the press alone has to free the end.
                EXPECT_FALSE(end.bound()) << "the press takes the end off its terminal";
                for (int step = 1; step <= 3; ++step) {
                    const Point p(from.x + (to.x - from.x) * step / 3, from.y + (to.y - from.y) * step / 3);
                    move(p.x, p.y);
                    // The tolerance allows for rounding in the conversions between coordinates; a
                    // jump of the end to the finger's point would show as the size of the grip.
                    EXPECT_NEAR(stageOf(end).x, p.x + grip.x, 1e-6) << "the end follows the finger";
                    EXPECT_NEAR(stageOf(end).y, p.y + grip.y, 1e-6);
                }
                release(to.x, to.y);
                EXPECT_FALSE(end.bound());
                // Let go at the drop point, the end must neither be bound again nor be left marked
                // as close to a terminal.
                EXPECT_EQ(end.isNearToBinding, false);
                EXPECT_EQ(shell->x(), x) << "the apparatus stays where it was";
                EXPECT_EQ(shell->y(), y);
            }
        }
    }
}

// Sets up a rheostat and a loose wire, and lets the tests judge what is on top by comparing
// pictures of the stage taken with the slider or the wire hidden.
class RheostatSliderTest : public BoundWireEndReachTest {
  protected:
    RheostatSliderTest() {
        loadStartupAssets();
        // A plain ground at the bottom of the layer, as large as the pictures taken, so that a
        // difference between two of them comes from what lies on it.
        layer->addChildAt(std::make_shared<scene::display::Quad>(2048, 1536, 0x2b3440), 0);
        shell = add((std::string(KIND) + "ElecSlideRheostat").c_str(), 500, 500);
        rheostat = &dynamic_cast<ElecSlideRheostat&>(*shell->component());
        wire = &dynamic_cast<ElecWire&>(*add(WIRE, 200, 300)->component());
        frames(1);
    }
    // The frames let a change of place or visibility reach the screen before the picture is read
    // back, so callers can change something and shoot at once.
    platform::display::BitmapData shoot() {
        frames(3);
        platform::display::BitmapData shot(2048, 1536, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }
    // How many pixels of the rectangle differ between two pictures.
    static int changed(const platform::display::BitmapData& a, const platform::display::BitmapData& b,
                       const platform::geom::Rectangle& r) {
        // Edges are cut to whole pixels and the right and bottom ones left out: from 10.6 to 20.2
        // the columns 10 to 19 are read. A colour distance of 40 or less is not counted, which
        // passes over faint differences.
        int count = 0;
        for (int y = int(r.y); y < int(r.bottom()); ++y)
            for (int x = int(r.x); x < int(r.right()); ++x)
                if (ui_test::channelDistance(ui_test::rgb(a, x, y), ui_test::rgb(b, x, y)) > 40) ++count;
        return count;
    }

    EquipmentShellPtr shell;
    ElecSlideRheostat* rheostat = nullptr;
    // Not owning, unlike shell: the wire has to stay on the bench for as long as a test uses this.
    ElecWire* wire = nullptr;
};

// Goes through three stages on one bench: the pictures show the knob on top, a press on the
// overlap moves only the slider, and a press on the clip beside the knob takes only the wire.
TEST_F(RheostatSliderTest, TheSliderShowsOverTheClipOnTheBarsEndAndMovesWhereItIsSeen) {
    ASSERT_TRUE(apparatustest::layWireEnd(*wire, *wire->h1_mc, *rheostat, "slidPoster2"));
    frames(2);
    // The slider at the bar's end: the clip reaches over it.
    auto& clip = *wire->h1_mc;
    auto& knob = *rheostat->drager;
    const auto c = clip.getBounds(driver->stage().get());
    const auto k = knob.getBounds(driver->stage().get());
    // The overlap of clip and knob. If they did not meet, a side would come out negative and the
    // assertions below would stop the test: a clip from 100 to 160 and a knob from 130 to 190
    // share 30, starting at 130.
    const platform::geom::Rectangle both(std::max(c.x, k.x), std::max(c.y, k.y),
                                         std::min(c.right(), k.right()) - std::max(c.x, k.x),
                                         std::min(c.bottom(), k.bottom()) - std::max(c.y, k.y));
    ASSERT_GT(both.width, 10);
    ASSERT_GT(both.height, 10);

    // The wire runs on over the slider to the right: where the knob is drawn
    // at all, it shows over the wire's clip and line.
    const Point away = wire->globalToLocal(Point(k.right() + 300, k.y + k.height / 3));
    wire->h2_mc->setX(away.x);
    wire->h2_mc->setY(away.y);
    // The loose end was placed directly and not by a finger, so the wire is told to follow, and 10
    // rounds of 21 frames let it come to rest; a line still moving would differ between the
    // pictures.
    for (int settle = 0; settle < 10; ++settle) {
        wire->followLinkObj();
        frames(21);
    }
    // Four pictures with one change between each and the next: both shown, wire only, neither,
    // knob only. Their differences tell what each object covers by itself and what remains of the
    // knob when both are there.
    const auto drawn = shoot();
    knob.setVisible(false);
    const auto noKnob = shoot();
    wire->setVisible(false);
    const auto neither = shoot();
    knob.setVisible(true);
    const auto knobAlone = shoot();
    wire->setVisible(true);
    // The pixels the knob covers by itself are the measure for the check below.
    const int knobPixels = changed(knobAlone, neither, k);
    ASSERT_GT(knobPixels, 500);
    ASSERT_GT(changed(noKnob, neither, k), 300) << "the case: the wire crosses the slider";
    // Where the wire lay over the knob, hiding the knob would change nothing and the count would
    // drop. Of 1000 knob pixels 970 must change; the rest allows for places where the two colours
    // are close.
    EXPECT_GE(changed(drawn, noKnob, k), knobPixels * 97 / 100) << "the knob shows over the wire";

    // A press on it there moves the slider and leaves the wire.
    std::optional<Point> onKnob;
    // Searches the overlap in steps of 2 and stops at the first point the hit test gives to the
    // knob.
    for (double y = both.y + 1; y < both.bottom() && !onKnob; y += 2)
        for (double x = both.x + 1; x < both.right() && !onKnob; x += 2)
            if (driver->stage()->hitTest(Point(x, y), true) == &knob) onKnob = Point(x, y);
    ASSERT_TRUE(onKnob) << "a touch over the clip finds the knob";
    const double per = rheostat->per;
    drag(*onKnob, {onKnob->x + 120, onKnob->y});
    EXPECT_GT(rheostat->per, per) << "a press on the knob moves the slider";
    EXPECT_TRUE(clip.bound()) << "and leaves the wire on the bar";
    EXPECT_EQ(shell->x(), 500);

    // Back at the bar's end, the clip where the knob is not still comes off.
    drag(knob.localToGlobal(Point(30, 15)), {onKnob->x - 200, onKnob->y});
    // The drag aims 200 to the left of where the first one began, past the bar's end, and the
    // slider stops there with per at 0.
    EXPECT_EQ(rheostat->per, 0);
    std::optional<Point> clipOnly;
    // The knob's bounds k were measured at the start and hold again only because the slider is
    // back at that end.
    for (double y = c.y + 1; y < c.bottom() && !clipOnly; y += 2)
        for (double x = c.x + 1; x < c.right() && !clipOnly; x += 2)
            if (!k.containsPoint(Point(x, y)) && driver->stage()->hitTest(Point(x, y), true) == &clip)
                clipOnly = Point(x, y);
    ASSERT_TRUE(clipOnly) << "the clip beside the knob is found";
    drag(*clipOnly, {1500, 1200});
    EXPECT_FALSE(clip.bound());
    // Pulling the clip away must leave both slider and rheostat where they were.
    EXPECT_EQ(rheostat->per, 0);
    EXPECT_EQ(shell->x(), 500);
}

// Another apparatus set down in front of the rheostat, over its slider: the
// slider stays under that apparatus, neither drawn over its face nor taking
// the presses meant for it. Moved away again, the slider shows over the clip
// on the bar's end and takes the press there once more.
TEST_F(RheostatSliderTest, TheSliderStaysUnderAnApparatusInFrontOfItsRheostat) {
    ASSERT_TRUE(apparatustest::layWireEnd(*wire, *wire->h1_mc, *rheostat, "slidPoster2"));
    auto& knob = *rheostat->drager;
    frames(2);
    const auto k = knob.getBounds(driver->stage().get());
    const Point onKnob(k.x + k.width / 2, k.y + k.height / 4);
    // The starting point: with nothing in front, the knob takes a touch here even with the clip
    // bound. Only then does a different hit below tell of the battery.
    ASSERT_EQ(driver->stage()->hitTest(onKnob, true), &knob);

    // A battery over the slider's knob.
    EquipmentShellPtr front = add(CELL, 0, 0);
    frames(1);
    const auto f = front->getBounds(driver->stage().get());
    // Puts the middle of the battery's bounds on the point, allowing for bounds that do not start
    // at the shell's x. With x 0, bounds from -20, width 200 and a target of 600, x becomes 520
    // and the bounds run from 500 to 700.
    front->setX(onKnob.x - f.width / 2 - (f.x - front->x()));
    front->setY(onKnob.y - f.height / 2 - (f.y - front->y()));
    const auto box = front->getBounds(driver->stage().get());
    ASSERT_TRUE(box.containsPoint(onKnob));
    // The part of the knob the battery's bounds cover. It must be large enough for a count of
    // fewer than 10 changed pixels to mean something.
    const platform::geom::Rectangle under = box.intersection(k);
    ASSERT_GT(under.width * under.height, 500);

    const auto drawn = shoot();
    knob.setVisible(false);
    const auto noKnob = shoot();
    knob.setVisible(true);
    EXPECT_LT(changed(drawn, noKnob, under), 10) << "no part of the slider shows over the battery";
    scene::display::DisplayObject* hit = driver->stage()->hitTest(onKnob, true);
    EXPECT_TRUE(hit && front->contains(hit)) << "a touch there finds the battery";
    const double per = rheostat->per;
    // The hit test says who is found; the tap checks that the slider does not react either.
    tap(onKnob.x, onKnob.y);
    EXPECT_EQ(rheostat->per, per);

    // Only the battery is moved, and the rheostat is not touched, so the slider has to come back
    // on top without a new press on its own apparatus.
    front->setX(front->x() + 900);
    frames(2);
    EXPECT_EQ(driver->stage()->hitTest(onKnob, true), &knob)
        << "clear again, the slider is found over the clip";
    const auto clear = shoot();
    knob.setVisible(false);
    const auto clearNoKnob = shoot();
    knob.setVisible(true);
    EXPECT_GT(changed(clear, clearNoKnob, k), 500) << "and shows";
}

} // namespace
} // namespace labtest
