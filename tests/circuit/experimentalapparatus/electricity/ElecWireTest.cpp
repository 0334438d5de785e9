/*
 * Tests a wire's two draggable ends, the hanging cable between them and its links to the terminals
 * of other apparatuses. A touch on an end leads to a drop, which binds it, leaves it loose or
 * sends it back, and then the solver is called. The cable is a chain of four points, redrawn by a
 * frame cycle that followLinkObj restarts and that stops once the cable rests. A restored wire
 * settles on runtime timers instead, so tests choose between frames() and runtime.advanceTime().
 */
#include "circuit/experimentalapparatus/electricity/ElecWire.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecWireBlue.h"
#include "circuit/experimentalapparatus/electricity/ElecWireRed.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/media/Sound.h"
#include "platform/utils/ByteArray.h"
#include "scene/display/graphics/Stroke.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "shell/manager/RManager.h"
#include "support/TempFolder.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecWire;
using circuit::experimentalapparatus::utils::DynamicMovieClip;
using platform::geom::Point;
using platform::lang::Value;

namespace {

class ElecWireTest : public BenchFixture {
  protected:
    // One touch of `phase` at a stage point on a wire end; `finger` tells
    // touches apart.
    static void touch(DynamicMovieClip& end, std::string_view phase, const Point& stagePoint,
                      int finger = 0) {
        // The event is sent straight to the end, past the stage's hit testing and touch
        // processing. The target is therefore set by hand, and the list holds this one touch.
        auto t = std::make_shared<scene::events::Touch>(finger);
        t->setPhase(phase);
        t->setGlobalX(stagePoint.x);
        t->setGlobalY(stagePoint.y);
        t->setTarget(&end);
        auto list = std::make_shared<scene::events::TouchEvent::TouchList>(1, t);
        end.dispatchEvent(std::make_shared<scene::events::TouchEvent>("touch", list));
    }
    // A press on the end's own post, a move and a lift at `to`.
    static void dragEnd(DynamicMovieClip& end, const Point& to) {
        // The end's position is in its parent's coordinates and touches are in stage coordinates.
        // Pressing exactly on it leaves no offset, so the end follows the finger to `to` itself.
        const Point from = end.parent()->localToGlobal(Point(end.x(), end.y()));
        touch(end, "began", from);
        touch(end, "moved", to);
        touch(end, "ended", to);
    }
    // Looks at both the computed vertices and the points they are made from, since a NaN or
    // infinity in either would spoil the drawing.
    static bool strokeIsFinite(const ElecWire& w) {
        for (double v : w.stroke().vertexData())
            if (!std::isfinite(v)) return false;
        for (const auto* v : w.stroke().line())
            if (!std::isfinite(v->x) || !std::isfinite(v->y)) return false;
        return true;
    }
};

} // namespace

TEST_F(ElecWireTest, ANewWireLiesStraightIsDrawnOnceAndThenRests) {
    auto w = std::make_shared<ElecWire>();
    place(w);
    EXPECT_EQ(w->h1_mc->x(), 0);
    EXPECT_EQ(w->h2_mc->x(), 190);
    EXPECT_EQ(w->h1_mc->y(), w->h2_mc->y());
    EXPECT_EQ(w->h1_mc->pivotX(), 46);
    EXPECT_EQ(w->h1_mc->currentFrame(), 1);
    EXPECT_EQ(w->h2_mc->currentFrame(), 0);
    EXPECT_EQ(w->category(), "conductor");
    EXPECT_EQ(w->classTypeId, "ELEC_WIRE");
    EXPECT_EQ(w->drawCount(), 1u);
    // One physics step from the origin: pulled down by a fraction of the weight.
    EXPECT_EQ(w->chainPoints()[0].x, 0);
    EXPECT_EQ(w->chainPoints()[0].y, 0.25);
    EXPECT_GT(w->stroke().numVertices(), 2);
    // Placing the wire does not start the cycle, so thirty frames add no draw to the first one.
    frames(30);
    EXPECT_EQ(w->drawCount(), 1u);
    EXPECT_FALSE(w->redrawCycleRunning());
}

TEST_F(ElecWireTest, ARestartedCycleDrawsUntilTheCableRestsAndItSags) {
    auto w = std::make_shared<ElecWire>();
    place(w);
    // A new wire's chain lies at its first end: it swings down into its hang.
    w->followLinkObj();
    frames(21);
    // One draw from placing the wire plus one on each of the 21 frames.
    EXPECT_EQ(w->drawCount(), 22u);
    EXPECT_TRUE(w->redrawCycleRunning()) << "still swinging";
    frames(600);
    EXPECT_FALSE(w->redrawCycleRunning());
    // A cable at rest is drawn on 21 frames after a restart, then rests.
    const auto rested = w->drawCount();
    w->followLinkObj();
    frames(40);
    EXPECT_EQ(w->drawCount(), rested + 21);
    EXPECT_FALSE(w->redrawCycleRunning());
    const auto& c = w->chainPoints();
    for (const auto& p : c)
        EXPECT_GT(p.y, 0) << "below the line between the ends";
    // The two inner points hang lower than their outer neighbours, and x still grows from the
    // first end to the second, so the chain sags without folding over itself.
    EXPECT_GT(c[1].y, c[0].y);
    EXPECT_GT(c[2].y, c[3].y);
    EXPECT_LT(c[0].x, c[1].x);
    EXPECT_LT(c[2].x, c[3].x);
}

// Both ends on one apparatus that is moved far in one step, or a wire restored
// with its chain still swinging (as undo and redo find one saved at the end of
// that move): the cable comes to hang under its ends at their new place, as it
// hung under them before, instead of staying arched towards where they were.
TEST_F(ElecWireTest, ACableWhoseEndsMovedComesToHangUnderThemAgain) {
    struct Case {
        const char* what;
        bool restored;
    };
    for (const Case& c : {Case{"moved with its apparatus", false}, Case{"restored mid-swing", true}}) {
        SCOPED_TRACE(c.what);
        // The bench is shared by both cases. The previous case's apparatus and wire must go, or
        // their terminals could take part in this one.
        bench->removeChildren();
        auto a = std::make_shared<PostApparatus>(std::vector<Point>{{20, 20}, {180, 20}});
        auto shellA = place(a, 20, 20);
        auto w = std::make_shared<ElecWire>();
        place(w);
        ASSERT_TRUE(layWireEnd(*w, *w->h1_mc, *a, "bposter0"));
        ASSERT_TRUE(layWireEnd(*w, *w->h2_mc, *a, "bposter1"));
        // The hang can serve as the reference only once the cable is at rest, which the assertion
        // after this confirms.
        frames(1000);
        ASSERT_FALSE(w->redrawCycleRunning());
        // The hang, from the first end.
        std::array<Point, 4> hang;
        for (size_t i = 0; i < 4; ++i)
            hang[i] = Point(w->chainPoints()[i].x - w->h1_mc->x(), w->chainPoints()[i].y - w->h1_mc->y());

        // The shell jumps by (300, 280) in one step, and dragIng then brings the bound wire ends
        // along. The single frame after it leaves the chain still swinging, which is the state the
        // restored case has to save.
        shellA->setX(320);
        shellA->setY(300);
        a->dragIng();
        frames(1);
        auto hanging = w;
        if (c.restored) {
            const Value saved(w->getData());
            hanging = std::make_shared<ElecWire>();
            // The record is taken first, then the old wire leaves the bench before the new one is
            // placed and restored in its stead. The old object stays alive for the comparison of
            // the end positions below.
            w->realer()->removeFromParent();
            place(hanging);
            hanging->setData(saved);
        }
        frames(1000);
        EXPECT_FALSE(hanging->redrawCycleRunning());
        EXPECT_NEAR(hanging->h1_mc->x() - w->h1_mc->x(), 0, 1e-9);
        for (size_t i = 0; i < 4; ++i) {
            // Both shapes are measured from their own first end, so the move itself cancels out.
            // The tolerance of 2 allows for a cable that comes to rest slightly differently after
            // another swing.
            EXPECT_NEAR(hanging->chainPoints()[i].x - hanging->h1_mc->x(), hang[i].x, 2) << i;
            EXPECT_NEAR(hanging->chainPoints()[i].y - hanging->h1_mc->y(), hang[i].y, 2) << i;
        }
    }
}

TEST_F(ElecWireTest, DraggedEndsStayOnTheBenchAndADropWithoutTerminalStaysLoose) {
    auto w = std::make_shared<ElecWire>();
    place(w, 300, 300);
    // Taken 10 right of and below its post: the press leaves it where it
    // lies, and the end keeps that offset from the finger.
    touch(*w->h1_mc, "began", {310, 310});
    EXPECT_TRUE(w->refusesBenchDrag());
    EXPECT_TRUE(w->redrawCycleRunning());
    EXPECT_EQ(w->h1_mc->x(), 0);
    EXPECT_EQ(w->h1_mc->y(), 0);
    struct Case {
        Point stage;
        Point expected; // stage position the end ends at
    };
    // The offset of 10 comes off before the limits apply: (-50, 50) gives (-60, 40), held at (0,
    // 112), and (2100, 1600) gives (2090, 1590), held at (2048, 1536). The last case lies inside
    // the limits, so just the offset shows.
    for (const Case& c :
         {Case{{-50, 50}, {0, 112}}, Case{{2100, 1600}, {2048, 1536}}, Case{{400, 500}, {390, 490}}}) {
        touch(*w->h1_mc, "moved", c.stage);
        const Point at = w->localToGlobal(Point(w->h1_mc->x(), w->h1_mc->y()));
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
    // The dragged wire's shell is its parent's last child and so is drawn above its siblings.
    EXPECT_EQ(w->realer()->parent()->getChildAt(w->realer()->parent()->numChildren() - 1), w->realer());
    touch(*w->h1_mc, "ended", {400, 500});
    EXPECT_FALSE(w->refusesBenchDrag());
    EXPECT_EQ(w->h1_mc->isNearToBinding, false);
    EXPECT_TRUE(w->h1_mc->firstDrag);
    // The whole drag costs one solve, made for this wire. The moves before the drop add none.
    EXPECT_EQ(solver.calls, std::vector<BASEElectricity*>{w.get()});
    auto* shell = dynamic_cast<TestShell*>(w->realer().get());
    // The end was dropped at (390, 490) on the stage, which is (90, 190) from the wire placed at
    // (300, 300).
    EXPECT_EQ(shell->panel.propertySetX, 90);
    EXPECT_EQ(shell->panel.propertySetY, 190);
}

TEST_F(ElecWireTest, PickingUpABoundEndUnbindsItAndResolves) {
    auto a = std::make_shared<PostApparatus>();
    place(a, 100, 100);
    auto w = std::make_shared<ElecWire>();
    place(w);
    // The post is at (120, 120), so the drop at (110, 110) is some 14 away: an end binds when it
    // is near a terminal, without hitting it exactly.
    dragEnd(*w->h1_mc, {110, 110});
    EXPECT_EQ(w->h1_mc->isNearToBinding, true);
    EXPECT_EQ(a->bound.size(), 1u);
    solver.calls.clear();
    // The press alone breaks the link and calls the solver. The end need not be moved or lifted
    // for that.
    touch(*w->h1_mc, "began", {115, 110});
    EXPECT_TRUE(a->terminal(0).friendPostersArr.empty());
    EXPECT_EQ(solver.calls.size(), 1u);
}

// A supply post takes one wire end: a second one dropped there is refused and
// must not look attached. It springs back to where its drag began, bound again
// when it was taken off a terminal, and stays put when the supply moves. A
// refusal makes no connection, and no connection sound either.
TEST_F(ElecWireTest, AnEndARefusingTerminalTurnsAwaySpringsBackToWhereItsDragBegan) {
    using circuit::experimentalapparatus::electricity::ElecPowerStudent;
    const auto chime = platform::media::Sound::make();
    // The sound is registered under the name the wire asks for, so that its play calls can be
    // counted.
    shell::manager::RManager::getInstance().addSound("dao_xian_lian_jie", chime);
    auto supply = std::make_shared<ElecPowerStudent>();
    place(supply, 300, 300);
    frames(1);
    const auto stageOf = [](const scene::display::DisplayObject& o) {
        return o.parent()->localToGlobal(Point(o.x(), o.y()));
    };
    const auto drag = [](DynamicMovieClip& end, const Point& from, const Point& to) {
        touch(end, "began", from);
        touch(end, "moved", to);
        touch(end, "ended", to);
    };
    const Point right = stageOf(*supply->bposter1);
    const Point left = stageOf(*supply->bposter0);
    auto first = std::make_shared<ElecWire>();
    place(first, 100, 700);
    // This wire is dragged as soon as it is placed, within its first 100 ms, so it binds without a
    // sound. It fills the right post for the refusals below.
    drag(*first->h1_mc, stageOf(*first->h1_mc), right);
    ASSERT_EQ(first->h1_mc->isNearToBinding, true);
    auto second = std::make_shared<ElecWire>();
    place(second, 100, 900);
    // Past the first 100 ms, when a wire's binding sounds.
    runtime.advanceTime(200);
    drag(*second->h1_mc, stageOf(*second->h1_mc), left);
    ASSERT_EQ(second->h1_mc->isNearToBinding, true);
    // The count is 1 after two bindings because the first one was silent. The refusals below must
    // leave it there.
    EXPECT_EQ(chime->playCalls(), 1u) << "a connection sounds";

    struct Case {
        const char* name;
        std::shared_ptr<ElecWire> wire;
        Point from;
        bool boundAtStart;
    };
    auto third = std::make_shared<ElecWire>();
    place(third, 600, 800);
    // The third wire has to be past its silent first 100 ms too, or a missing sound would prove
    // nothing about the refusal.
    runtime.advanceTime(200);
    const Case cases[] = {
        {"a loose end", third, stageOf(*third->h2_mc), false},
        {"an end taken off the other post", second, left, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& end = c.wire == third ? *third->h2_mc : *c.wire->h1_mc;
        // Both cases aim at the right post, which the first wire holds. The second wire's end
        // gives up the left post on the press and has to win it back when refused.
        drag(end, c.from, right);
        const Point at = stageOf(end);
        EXPECT_NEAR(at.x, c.from.x, 1e-9);
        EXPECT_NEAR(at.y, c.from.y, 1e-9);
        EXPECT_EQ(end.isNearToBinding, c.boundAtStart);
        // This is the end's own terminal. It must list one partner if the end was bound before the
        // drag, and none if it was loose.
        const auto& terminal = *end.bindinger.lock();
        EXPECT_EQ(terminal.friendPostersArr.size(), c.boundAtStart ? 1u : 0u);
        EXPECT_EQ(end.alpha(), c.boundAtStart ? 0 : 1) << "a loose end shows";
        EXPECT_EQ(supply->bposter1->bindinger.lock()->friendPostersArr.size(), 1u) << "one end per post";
        EXPECT_EQ(chime->playCalls(), 1u) << "a refused end makes no connection sound";
    }

    // The supply moves: its wires go with it, the loose end stays where it lies.
    const Point loose = stageOf(*third->h2_mc);
    // Setting the shell's position does not move the wires; dragIng does that for the ends bound
    // to the supply. An end that merely looked attached would be exposed here, by staying behind
    // or by moving when it should not.
    supply->realer()->setX(supply->realer()->x() + 200);
    supply->dragIng();
    EXPECT_EQ(stageOf(*third->h2_mc).x, loose.x);
    EXPECT_EQ(stageOf(*third->h2_mc).y, loose.y);
    EXPECT_NEAR(stageOf(*second->h1_mc).x, left.x + 200, 1e-9);
}

// Two fingers on the two ends of one wire, through the stage's own touch
// processing: each end follows its own finger and is dropped when that finger
// lifts, whichever lifts first; a third finger on an end already held does not
// take it. Once the wire is gone, nothing names its ends.
TEST_F(ElecWireTest, TwoFingersOnTheTwoEndsOfAWireEachMoveAndDropTheirOwnEnd) {
    struct Case {
        const char* name;
        bool firstLiftsFirst;
    };
    const auto finger = [this](std::string_view phase, const Point& at, int id) {
        // Touches are queued and then processed one step at a time, so every call is a separate
        // step and the processor itself finds the target under the finger.
        driver->touchProcessor()->enqueue(id, phase, at.x, at.y);
        driver->touchProcessor()->advanceTime(1.0 / 60);
    };
    for (const Case& c :
         {Case{"the first finger lifts first", true}, Case{"the second lifts first", false}}) {
        SCOPED_TRACE(c.name);
        auto a = std::make_shared<PostApparatus>();
        place(a, 100, 100); // terminals at (120, 120) and (180, 120)
        auto w = std::make_shared<ElecWire>();
        auto shell = place(w, 300, 300);
        const auto stageOf = [&](const DynamicMovieClip& end) {
            return w->localToGlobal(Point(end.x(), end.y()));
        };
        const auto at = [&](const DynamicMovieClip& end) {
            const Point p = stageOf(end);
            return std::pair{p.x, p.y};
        };
        // These references point into the wire's terminals and are valid until the wire is
        // released further down.
        Terminal& one = *w->h1_mc->bindinger.lock();
        Terminal& two = *w->h2_mc->bindinger.lock();

        // The ends of a new wire lie at 0 and 190, so on a wire placed at (300, 300) they are
        // pressed exactly, without an offset.
        finger("began", {300, 300}, 0);
        finger("began", {490, 300}, 1);
        // Both ends are moved to 10 below a terminal: near enough to bind when dropped, but still
        // in a finger's hold.
        finger("moved", {120, 130}, 0);
        finger("moved", {180, 130}, 1);
        EXPECT_EQ(at(*w->h1_mc), std::pair(120.0, 130.0));
        EXPECT_EQ(at(*w->h2_mc), std::pair(180.0, 130.0));
        finger("began", {120, 130}, 2);
        finger("moved", {400, 450}, 2);
        EXPECT_EQ(at(*w->h1_mc), std::pair(120.0, 130.0)) << "a third finger does not take a held end";
        finger("ended", {400, 450}, 2);
        // isNearToBinding has no value until an end has been dropped, so an empty one shows that
        // the third finger's lift did not count as a drop.
        EXPECT_FALSE(w->h1_mc->isNearToBinding.has_value()) << "nor drops it";

        DynamicMovieClip& firstLifted = c.firstLiftsFirst ? *w->h1_mc : *w->h2_mc;
        DynamicMovieClip& stillHeld = c.firstLiftsFirst ? *w->h2_mc : *w->h1_mc;
        const int liftedFinger = c.firstLiftsFirst ? 0 : 1;
        // The two holding fingers have the ids 0 and 1, so the other one is 1 minus the lifted
        // one.
        const int heldFinger = 1 - liftedFinger;
        finger("ended", stageOf(firstLifted), liftedFinger);
        EXPECT_EQ(firstLifted.isNearToBinding, true);
        EXPECT_FALSE(stillHeld.isNearToBinding.has_value()) << "the other end is still held";
        EXPECT_TRUE(w->refusesBenchDrag()) << "while an end is held";
        const auto before = at(firstLifted);
        // The held end moves up to the terminals' height. If the wire tracked a single drag for
        // both ends, this move would pull the dropped one along.
        finger("moved", {stageOf(stillHeld).x, 120}, heldFinger);
        EXPECT_EQ(at(firstLifted), before) << "the dropped end stays where it lies";
        finger("ended", stageOf(stillHeld), heldFinger);
        EXPECT_FALSE(w->refusesBenchDrag());

        // A link is recorded on both sides, each terminal naming the other. All four lists are
        // checked, so a one-sided or doubled link fails.
        EXPECT_EQ(one.friendPostersArr, std::vector<Terminal*>{&a->terminal(0)});
        EXPECT_EQ(two.friendPostersArr, std::vector<Terminal*>{&a->terminal(1)});
        EXPECT_EQ(a->terminal(0).friendPostersArr, std::vector<Terminal*>{&one});
        EXPECT_EQ(a->terminal(1).friendPostersArr, std::vector<Terminal*>{&two});

        // The weak pointer proves that the wire is really destroyed once the shell and the test
        // let go of it. The lists hold plain pointers, so an entry that outlived the wire would
        // dangle.
        const std::weak_ptr<ElecWire> gone = w;
        shell->removeFromParent();
        shell.reset();
        w.reset();
        ASSERT_TRUE(gone.expired());
        EXPECT_TRUE(a->terminal(0).friendPostersArr.empty());
        EXPECT_TRUE(a->terminal(1).friendPostersArr.empty());
        // Takes the apparatus off the bench, so that the next case does not find its terminals at
        // the same place.
        a->realer()->removeFromParent();
    }
}

TEST_F(ElecWireTest, OnlyTheEndsAreHitNeverTheStroke) {
    auto w = std::make_shared<ElecWire>();
    place(w);
    EXPECT_EQ(w->hitTest(Point(0, 0)), w.get());
    EXPECT_EQ(w->hitTest(Point(190, 5)), w.get());
    // (95, 1) lies halfway along a new wire's straight line, and it misses with either value of
    // the second argument.
    EXPECT_EQ(w->hitTest(Point(95, 1)), nullptr);
    EXPECT_EQ(w->hitTest(Point(95, 1), true), nullptr);
    EXPECT_NE(w->hitTest(Point(0, 0), true), nullptr);
}

TEST_F(ElecWireTest, SavedFormTravelsThroughAnAmfFileAndRestoresSilently) {
    auto a = std::make_shared<PostApparatus>();
    place(a, 100, 100);
    auto w = std::make_shared<ElecWire>();
    place(w);
    // Takes the original wire past its first 100 ms. The copy made later is still within its own
    // when it is restored.
    runtime.advanceTime(200);
    for (auto* end : {w->h1_mc.get(), w->h2_mc.get()}) {
        dragEnd(*end, end == w->h1_mc.get() ? Point(120, 120) : Point(180, 120));
    }
    w->followLinkObj();
    frames(21);
    const auto saved = w->getData();
    // The comparison fixes the order of the keys as well as their names, so adding or moving one
    // in the saved form fails here.
    EXPECT_EQ(saved->keys(), (std::vector<std::string>{"isDamage", "classType", "h1_x", "h1_y", "h2_x",
                                                       "h2_y", "lineShapeArray", "h1IsNearToBinding",
                                                       "h2IsNearToBinding", "firstDrag"}));
    test::TempFolder folder;
    {
        platform::utils::ByteArray bytes;
        bytes.writeObject(Value(saved));
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before it is read back.
        std::ofstream(folder / "wire.amf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data().data()), bytes.length());
    }
    platform::utils::ByteArray read;
    {
        std::ifstream in(folder / "wire.amf", std::ios::binary);
        read.data().assign(std::istreambuf_iterator<char>(in), {});
    }
    const Value restored = read.readObject();

    a->getChildAt(0); // the terminals are back before the wires
    auto copy = std::make_shared<ElecWire>();
    place(copy);
    EXPECT_LT(copy->getWorkingTime(), 100) << "a restore binds silently";
    copy->setData(restored);
    EXPECT_EQ(copy->h1_mc->x(), w->h1_mc->x());
    EXPECT_EQ(copy->h2_mc->y(), w->h2_mc->y());
    EXPECT_EQ(copy->h1_mc->isNearToBinding, true);
    // The original wire is still bound while its copy is restored, so each terminal names two
    // partners.
    EXPECT_EQ(a->terminal(0).friendPostersArr.size(), 2u);
    EXPECT_EQ(a->terminal(1).friendPostersArr.size(), 2u);
    for (size_t i = 0; i < 4; ++i) {
        // Just the height is compared, within 3, because the copy's chain goes on from the saved
        // shape and need not match it exactly.
        EXPECT_NEAR(copy->chainPoints()[i].y, w->chainPoints()[i].y, 3) << i;
    }
    // Settles for half a second, off the frame loop.
    const auto before = copy->drawCount();
    // No frames are run here, so the new draws come from the restore's timers. After 550 ms in all
    // they have ended, and another 300 ms add nothing.
    runtime.advanceTime(250);
    EXPECT_GT(copy->drawCount(), before + 5);
    runtime.advanceTime(300);
    const auto settled = copy->drawCount();
    runtime.advanceTime(300);
    EXPECT_EQ(copy->drawCount(), settled);
}

TEST_F(ElecWireTest, SavedValuesThatAreNoNumbersReadAsZero) {
    auto w = std::make_shared<ElecWire>();
    place(w);
    // The chain mixes a null, an object with unusable numbers and a plain number, and with three
    // entries it is also shorter than the four points a wire has.
    auto chain =
        platform::lang::Array::make({Value::null(),
                                     Value(platform::lang::Object::make(
                                         {{"x", Value("abc")}, {"y", Value(NAN)}, {"sx", Value(INFINITY)}})),
                                     Value(7)});
    w->setData(Value(platform::lang::Object::make({{"h1_x", Value("wide")},
                                                   {"h1_y", Value()},
                                                   {"h2_x", Value(-INFINITY)},
                                                   {"lineShapeArray", Value(chain)}})));
    EXPECT_EQ(w->h1_mc->x(), 0);
    EXPECT_EQ(w->h1_mc->y(), 0);
    // Zero and not 190: an unusable value is read as zero, it does not leave the end where a new
    // wire has it.
    EXPECT_EQ(w->h2_mc->x(), 0);
    // Lets the restore's timers redraw the cable, so that a bad value carried into the chain would
    // reach the stroke.
    runtime.advanceTime(100);
    EXPECT_TRUE(strokeIsFinite(*w));
    EXPECT_FALSE(w->h1_mc->isNearToBinding.has_value());
}

TEST_F(ElecWireTest, RemovalStopsEveryRedrawAndTheRestoreTimersAndFreesTheLinePicture) {
    auto w = std::make_shared<ElecWire>();
    ASSERT_TRUE(w->lineTexture());
    auto shell = place(w);
    // Restoring the wire's own record starts the timers, and followLinkObj starts the frame cycle.
    // Both are running when the shell is removed, so both must be stopped by the removal.
    w->setData(w->getData());
    w->followLinkObj();
    shell->removeFromParent();
    const auto drawn = w->drawCount();
    // 600 ms outlasts the half second of the restore's settling, and the five frames cover the
    // redraw cycle.
    runtime.advanceTime(600);
    frames(5);
    EXPECT_EQ(w->drawCount(), drawn);
    EXPECT_FALSE(w->redrawCycleRunning());
    EXPECT_FALSE(w->lineTexture());
}

TEST_F(ElecWireTest, ColouredVariantsDifferOnlyInTheirLinePicture) {
    auto red = std::make_shared<circuit::experimentalapparatus::electricity::ElecWireRed>();
    auto blue = std::make_shared<circuit::experimentalapparatus::electricity::ElecWireBlue>();
    EXPECT_EQ(red->classType(), "experimentalApparatus.Electricity::ElecWireRed");
    EXPECT_EQ(blue->classType(), "experimentalApparatus.Electricity::ElecWireBlue");
    EXPECT_EQ(red->bitmapClass(), "ElecWireLineStyleRed_png");
    EXPECT_EQ(blue->bitmapClass(), "ElecWireLineStyleBlue_png");
    EXPECT_EQ(std::make_shared<ElecWire>()->bitmapClass(), "ElecWireLineStyle_png");
    EXPECT_TRUE(red->isWrie());
    EXPECT_EQ(red->category(), "conductor");
    EXPECT_NE(std::find(traces.begin(), traces.end(), "我是红色导线"), traces.end());
}

// A bench rebuild has only a saved item's class name to tell a wire by: that
// answer and the apparatus's own must agree for every kind there is.
TEST_F(ElecWireTest, AClassNameNamesAWireExactlyWhenItsApparatusIsOne) {
    const auto& base = circuit::experimentalapparatus::EABase::staticClassInfo();
    int wires = 0;
    for (const platform::lang::ClassInfo* info : platform::lang::ClassRegistry::instance().classes()) {
        // Classes without a factory cannot be created, and classes outside EABase are no
        // apparatus, so both are skipped.
        if (!info->factory() || !info->isSubclassOf(base)) continue;
        SCOPED_TRACE(info->name());
        const auto apparatus = circuit::experimentalapparatus::EABase::create(info->name());
        ASSERT_TRUE(apparatus);
        EXPECT_EQ(ElecWire::isWireClass(info->name()), apparatus->isWrie());
        // The boolean adds 0 or 1, which turns the sum into a count of wire classes.
        wires += apparatus->isWrie();
    }
    // Agreement alone would also hold if both answers were false throughout, so the number of
    // wires is fixed too. A new wire class has to raise it.
    EXPECT_EQ(wires, 3);
    // Names that are not registered are answered with false, and so is the bare class name without
    // its package prefix.
    for (const char* name : {"experimentalApparatus.Electricity::Gone", "", "ElecWire"})
        EXPECT_FALSE(ElecWire::isWireClass(name)) << name;
}
