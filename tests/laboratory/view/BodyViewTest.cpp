#include "laboratory/view/BodyView.h"

#include "circuit/experimentalapparatus/ApparatusTestKit.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecLampHolder.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "shell/base/BaseEquipment.h"

#include <algorithm>

namespace labtest {
namespace {

using platform::lang::Array;
using platform::lang::Object;

class BodyViewTest : public LabBenchFixture {
  protected:
    platform::geom::Rectangle bounds(const EquipmentShellPtr& shell) const {
        return shell->getBounds(driver->stage().get());
    }
    platform::geom::Point centre(const EquipmentShellPtr& shell) const {
        const auto b = bounds(shell);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    size_t snapshots() const {
        const auto all = names();
        return std::count(all.begin(), all.end(), std::string("UNDO_RESTORE_COMMAND"));
    }
    const Notified& lastSnapshot() const {
        for (auto it = notified.rbegin(); it != notified.rend(); ++it)
            if (it->name == "UNDO_RESTORE_COMMAND") return *it;
        throw std::runtime_error("no snapshot");
    }
};

TEST_F(BodyViewTest, TouchesPickTheFrontmostAndRaiseIt) {
    EquipmentShellPtr back = add(CELL, 400, 400);
    EquipmentShellPtr front = add(CELL, 400, 410);
    front->setX(400 + bounds(back).width * 0.6);
    const auto overlap = centre(front);
    tap(overlap.x, overlap.y);
    EXPECT_EQ(shellAt(1), front) << "the overlap picks the front one and keeps it in front";
    EXPECT_EQ(body->currentSelectEquipmentShell.lock(), front);

    const auto b = bounds(back);
    tap(b.x + b.width * 0.3, b.y + b.height / 2); // a part of the back one that the front one does not cover
    EXPECT_EQ(shellAt(1), back);

    // A cell that drags a part of its own comes to the front but is not moved.
    front->component()->setProperty("cannotSystemDrag", true); // as its own part would
    const auto f = centre(front);
    press(f.x, f.y);
    move(f.x + 100, f.y);
    release(f.x + 100, f.y);
    EXPECT_EQ(shellAt(1), front);
    EXPECT_EQ(front->x(), 400 + bounds(back).width * 0.6);
    EXPECT_EQ(snapshots(), 3u) << "one snapshot per touch on the bench";

    // The empty bench sends none.
    notified.clear();
    tap(1800, 1400);
    EXPECT_TRUE(notified.empty());
}

TEST_F(BodyViewTest, DraggingFollowsTheFingerAndStopsAtEachEdge) {
    EquipmentShellPtr cell = add(CELL, 800, 600);
    const double w = cell->component()->width(), h = cell->component()->height();
    // Dropped against the top edge, it comes down out from under the header
    // bar; against the left edge, in far enough to show its post whole.
    const double top = shell::AppStr::HEADER_VIEW_HEIGHT - (bounds(cell).y - cell->y());
    const double left = cell->x() - bounds(cell).x;
    ASSERT_GT(left, 0) << "a post that stands out to the left";
    struct Case {
        double dx, dy;
        double x, y;
    } cases[] = {
        {50, -20, 850, 580},       // free
        {3000, 0, 2048 - w, 580},  // right edge
        {-5000, 0, left, 580},     // left edge
        {0, 3000, left, 1536 - h}, // bottom edge
        {0, -5000, left, top},     // top edge
    };
    for (const auto& c : cases) {
        const auto p = centre(cell);
        press(p.x, p.y);
        move(p.x + c.dx / 2, p.y + c.dy / 2);
        move(p.x + c.dx, p.y + c.dy);
        release(p.x + c.dx, p.y + c.dy);
        EXPECT_NEAR(cell->x(), c.x, 1e-9) << c.dx << "," << c.dy;
        EXPECT_NEAR(cell->y(), c.y, 1e-9) << c.dx << "," << c.dy;
    }
}

// The supply's knob turns wherever the finger starts on it, near its hub or
// on its rim; the supply itself stays where it stands.
TEST_F(BodyViewTest, TheSupplysKnobTurnsFromAnywhereOnItAndTheSupplyStays) {
    EquipmentShellPtr shell = add("experimentalApparatus.Electricity::ElecPowerStudent", 500, 500);
    auto* supply = dynamic_cast<circuit::experimentalapparatus::electricity::ElecPowerStudent*>(
        shell->component().get());
    ASSERT_TRUE(supply);
    frames(1);
    for (const double radius : {10.0, 30.0, 45.0, 52.0}) {
        SCOPED_TRACE(radius);
        supply->ros->setRotation(supply->lowLimit);
        const auto hub = supply->localToGlobal(platform::geom::Point(supply->ros->x(), supply->ros->y()));
        // From the left of the hub a quarter turn clockwise, over the top.
        auto at = [&](double degrees) {
            const double a = degrees * M_PI / 180;
            return platform::geom::Point(hub.x - radius * std::cos(a), hub.y - radius * std::sin(a));
        };
        const double x = shell->x(), y = shell->y();
        press(at(0).x, at(0).y);
        for (int d = 5; d <= 90; d += 5)
            move(at(d).x, at(d).y);
        release(at(90).x, at(90).y);
        EXPECT_EQ(shell->x(), x);
        EXPECT_EQ(shell->y(), y);
        // The first step of the drag only starts it.
        EXPECT_NEAR(supply->ros->rotation(), supply->lowLimit + M_PI / 2 - 5 * M_PI / 180, 1e-9);
    }
}

TEST_F(BodyViewTest, WireEndsOnADraggedApparatusFollowIt) {
    EquipmentShellPtr cell = add(CELL, 400, 400);
    EquipmentShellPtr wireShell = add(WIRE, 0, 0);
    auto& wire =
        dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire&>(*wireShell->component());
    auto post = dynamic_cast<circuit::experimentalapparatus::BASEElectricity&>(*cell->component())
                    .posterMember("bposter0")
                    .sprite;
    auto postCentre = [&] {
        const auto b = post->getBounds(driver->stage().get());
        return platform::geom::Point(b.x + b.width / 2, b.y + b.height / 2);
    };
    const auto at = wire.globalToLocal(postCentre());
    wire.h1_mc->setX(at.x);
    wire.h1_mc->setY(at.y);
    ASSERT_TRUE(wire.h1_mc->bindinger.lock()->nearToBinding());
    wire.h2_mc->setX(at.x + 300);

    auto endAt = [&] { return wire.localToGlobal(platform::geom::Point(wire.h1_mc->x(), wire.h1_mc->y())); };
    const auto before = endAt();
    // Low on the cell's case, above its rating label, which takes no press.
    const auto body = cell->component()->getChildByName("bg");
    ASSERT_TRUE(body);
    const auto b = body->getBounds(driver->stage().get());
    const double x = b.x + b.width / 2, y = b.y + b.height - 20;
    press(x, y);
    move(x + 120, y + 30);
    release(x + 120, y + 30);
    EXPECT_EQ(cell->x(), 520);
    EXPECT_NEAR(endAt().x, before.x + 120, 1e-9);
    EXPECT_NEAR(endAt().y, before.y + 30, 1e-9);
}

TEST_F(BodyViewTest, AWireIsLeftToItselfAtItsEnds) {
    EquipmentShellPtr cell = add(CELL, 400, 400);
    EquipmentShellPtr wire = add(WIRE, 0, 0);
    // Lay the wire's first end over the cell.
    const auto c = centre(cell);
    wire->setX(c.x);
    wire->setY(c.y);
    press(c.x, c.y);
    move(c.x + 60, c.y + 60);
    release(c.x + 60, c.y + 60);
    EXPECT_EQ(shellAt(1), wire) << "shells are tested front to back";
    EXPECT_EQ(cell->x(), 400) << "the cell under the end is neither raised nor dragged";
    EXPECT_EQ(wire->x(), c.x) << "the bench does not drag a wire";
    EXPECT_EQ(snapshots(), 1u);
}

TEST_F(BodyViewTest, ALampDroppedOnAFreeHolderGoesIn) {
    EquipmentShellPtr holder = add(HOLDER, 600, 600);
    EquipmentShellPtr lamp = add(LAMP, 100, 100);
    // A tap on a lamp lying on the holder merges nothing.
    lamp->setX(holder->x());
    lamp->setY(holder->y());
    const auto l = centre(lamp);
    tap(l.x, l.y);
    EXPECT_EQ(body->equipmentContainer->numChildren(), 2);

    lamp->setX(100);
    lamp->setY(100);
    notified.clear(); // the tap's panel request holds the shell
    const auto from = centre(lamp);
    const double dx = holder->x() - 100, dy = holder->y() - 100;
    press(from.x, from.y);
    move(from.x + dx, from.y + dy);
    release(from.x + dx, from.y + dy);
    EXPECT_EQ(body->equipmentContainer->numChildren(), 1);
    EXPECT_EQ(lamp->parent(), nullptr);
    EXPECT_EQ(lastSnapshot().type, "SAVE_RESTORE_UNDO");
    EXPECT_EQ(lastSnapshot().body.asArray()->length(), 1u) << "the snapshot at that end has one item fewer";
    lamp.reset();
    driver->touchProcessor()->advanceTime(0.016); // the processor lets go of its ended touches
    EXPECT_TRUE(body->currentSelectEquipmentShell.expired()) << "the merged shell is not held";
}

TEST_F(BodyViewTest, AddingCentresOnThePointAndReportsEveryApparatus) {
    EquipmentShellPtr cell = body->addEquipmentShell(CELL, platform::geom::Point(1024, 768), 0);
    EXPECT_DOUBLE_EQ(cell->x(), 1024 - cell->width() / 2);
    EXPECT_DOUBLE_EQ(cell->y(), 768 - cell->height() / 2);
    EquipmentShellPtr plain = body->addEquipmentShell(LAMP);
    EXPECT_EQ(plain->x(), 0);
    EXPECT_EQ(plain->name(), "component");
    EXPECT_EQ(body->addEquipmentShell("experimentalApparatus.Electricity::NoSuchKind"), nullptr);
    ASSERT_EQ(notified.size(), 2u);
    EXPECT_EQ(notified[0].name, "send_analytics");
    EXPECT_EQ(notified[0].body.get("command").toString(), "drag_elec");
    EXPECT_EQ(body->getEquipmentShellArray()->length(), 2u);
}

TEST_F(BodyViewTest, TheBenchHandsEachApparatusItPlacesItsSolverAndItself) {
    apparatustest::RecordingSolver handed;
    body->setSolver(&handed);
    auto placed = [&](const char* kind) {
        return std::dynamic_pointer_cast<circuit::experimentalapparatus::BASEElectricity>(
            body->addEquipmentShell(kind)->component());
    };
    auto lamp = placed(LAMP);
    auto cell = placed(CELL);
    ASSERT_TRUE(lamp && cell && lamp->stage());
    EXPECT_EQ(lamp->solver(), &handed) << "not the fixture's seat";
    // The solver reads the bench through it, topmost first.
    ASSERT_EQ(lamp->bench(), body.get());
    ASSERT_EQ(body->apparatusCount(), 2);
    EXPECT_EQ(body->apparatusAt(0), cell.get());
    EXPECT_EQ(body->apparatusAt(1), lamp.get());

    lamp->removeFromParent();
    EXPECT_EQ(lamp->solver(), nullptr) << "off the stage a change re-solves nothing";
    EXPECT_EQ(lamp->bench(), nullptr) << "taken off the bench";
    cell->removeFromParent(); // before the solver it was handed goes
}

// Binding, the solver and the bench's own lists read the bench one way: a
// change to how it holds its shells that one of them missed would leave wire
// ends unbound while the solver still saw the apparatus.
TEST_F(BodyViewTest, AWireEndBindsToWhatTheSolverReadsBelowItsShell) {
    using circuit::experimentalapparatus::BASEElectricity;
    EquipmentShellPtr below = add(CELL, 400, 400);
    EquipmentShellPtr wireShell = add(WIRE, 0, 0);
    EquipmentShellPtr above = add(CELL, 900, 400);
    auto& wire =
        dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire&>(*wireShell->component());
    auto& low = dynamic_cast<BASEElectricity&>(*below->component());
    auto& high = dynamic_cast<BASEElectricity&>(*above->component());

    ASSERT_EQ(body->apparatusCount(), 3);
    EXPECT_EQ(body->apparatusAt(0), &wire) << "an apparatus comes in under the wires";
    EXPECT_EQ(body->apparatusAt(1), &high);
    EXPECT_EQ(body->apparatusAt(2), &low);
    EXPECT_TRUE(body->holds(wire));
    EXPECT_EQ(body->getEquipmentShellArray()->length(), 3u);
    // Put over the wire by hand, as no touch puts an apparatus.
    body->equipmentContainer->addChild(above);
    EXPECT_EQ(body->apparatusAt(0), &high);

    EXPECT_TRUE(apparatustest::layWireEnd(wire, *wire.h1_mc, low, "bposter0"));
    EXPECT_EQ(low.owenBindingers.at("bposter0")->friendPostersArr.size(), 1u);
    EXPECT_FALSE(apparatustest::layWireEnd(wire, *wire.h2_mc, high, "bposter0"))
        << "an apparatus above the wire's shell is no candidate";
    EXPECT_TRUE(high.owenBindingers.at("bposter0")->friendPostersArr.empty());
}

TEST_F(BodyViewTest, ARebuildPutsWiresInFrontAndSkipsWhatItCannotMake) {
    auto item = [](const char* classType, Value x = Value(10)) {
        return Value(Object::make({{"classType", classType}, {"x", x}, {"y", 20}}));
    };
    auto snapshot =
        Array::make({item(WIRE), Value::null(), item(LAMP, Value("far")),
                     item("experimentalApparatus.Electricity::Gone"), item(RED_WIRE), item(CELL)});
    add(DRY_CELL);
    traces.clear();
    body->updateEquipmentContainer(Value(snapshot));
    EXPECT_EQ(benchOrder(), (std::vector<std::string>{"ElecLamp", "Battery", "ElecWire", "ElecWireRed"}));
    // Read as 0, then in from the left edge as far as the lamp's post stands out.
    EXPECT_NEAR(bounds(shellAt(0)).x, 0, 1e-9) << "a position that is no number reads as 0";
    EXPECT_EQ(shellAt(1)->x(), 10);
    EXPECT_NE(std::find_if(traces.begin(), traces.end(),
                           [](const std::string& t) { return t.find("Gone") != std::string::npos; }),
              traces.end());

    // The snapshot lists back to front and rebuilds to the same bench.
    auto again = body->getEquipmentShellDataArray();
    body->updateEquipmentContainer(Value(again));
    EXPECT_EQ(benchOrder(), (std::vector<std::string>{"ElecLamp", "Battery", "ElecWire", "ElecWireRed"}));

    body->updateEquipmentContainer(Value::null());
    EXPECT_EQ(body->equipmentContainer->numChildren(), 0);
}

TEST_F(BodyViewTest, DeletingTakesAShellOrItsApparatusAndNothingElse) {
    EquipmentShellPtr cell = add(CELL);
    EquipmentShellPtr lamp = add(LAMP);
    body->deleteEquipment(lamp->component());
    EXPECT_EQ(benchOrder(), std::vector<std::string>{"Battery"});
    body->deleteEquipment(lamp); // already off the bench
    body->deleteEquipment(body->equipmentContainer);
    EXPECT_EQ(benchOrder(), std::vector<std::string>{"Battery"});
    body->deleteEquipment(cell);
    EXPECT_TRUE(benchOrder().empty());
}

} // namespace
} // namespace labtest
