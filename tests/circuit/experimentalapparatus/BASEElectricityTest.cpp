/*
 * Checks an electrical apparatus on a bench: its defaults, option list and terminals, when its
 * changes reach the solver, and what becomes of bound wires when it leaves or is destroyed. Most
 * tests put the apparatus in a shell with place and then read the calls the recording solver has
 * kept. A wire is bound by moving its first end onto a post and asking that end's terminal to look
 * for a neighbour, so both must be on the bench beforehand. The burn-out tests move the clock by
 * hand through runtime.advanceTime, so their delays are exact.
 */
#include "circuit/experimentalapparatus/BASEElectricity.h"

#include "ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;

namespace {

class BASEElectricityTest : public BenchFixture {};

// Builds an option list in the form dataIndex works on: one object per label, then the index in
// force as the last element. Three labels give four elements, with the index at position 3 and
// starting at 0.
Value options(std::initializer_list<const char*> labels) {
    auto list = Array::make();
    for (const char* label : labels)
        list->push(Object::make({{"label", Value(label)}, {"data", Value(Array::make({Value(1)}))}}));
    list->push(Value(0));
    return list;
}

// Binds a wire's first end onto a terminal sprite by dropping it there.
void dropOn(ElecWire& wire, const scene::display::DisplayObject& post) {
    // The post's position is in its parent's coordinates and the wire end's in the wire's, so the
    // point goes through stage coordinates to get from one to the other.
    const auto g = post.parent()->localToGlobal(platform::geom::Point(post.x(), post.y()));
    const auto local = wire.globalToLocal(g);
    wire.h1_mc->setX(local.x);
    wire.h1_mc->setY(local.y);
    ASSERT_TRUE(wire.h1_mc->bindinger.lock()->nearToBinding());
}

} // namespace

TEST_F(BASEElectricityTest, NewApparatusStartsFromTheProtocolsDefaults) {
    auto a = std::make_shared<BASEElectricity>();
    EXPECT_EQ(a->Resistance, 0.000001);
    EXPECT_EQ(a->over_power, 1.2);
    EXPECT_EQ(a->volume, 1.0);
    EXPECT_FALSE(a->isDamage);
    EXPECT_TRUE(a->bPsArr.empty());
    EXPECT_EQ(a->subject, "electricity");
    EXPECT_EQ(a->classType(), "experimentalApparatus::BASEElectricity");
    EXPECT_EQ(std::make_shared<ElecWire>()->classType(), "experimentalApparatus.Electricity::ElecWire");
    const auto data = a->getData();
    ASSERT_EQ(data->keys(), (std::vector<std::string>{"isDamage", "classType"}));
    EXPECT_EQ(data->get("isDamage"), Value(false));
    // A record that is a plain number is refused with an error, not passed over.
    EXPECT_THROW(a->deassignData(Value(1)), platform::lang::Error);
}

TEST_F(BASEElectricityTest, DataIndexFindsTheLabelAndWritesTheIndexInForce) {
    auto a = std::make_shared<PostApparatus>();
    // Zero is also the answer for an unknown label, so the result alone can't tell a miss from the
    // first option.
    EXPECT_EQ(a->dataIndex("6V"), 0u) << "no option list";
    a->numerical = options({"3V", "6V", "10V"});
    // The cases share one list and run in order. "6V" stores 1, the misses "12V" and "1" return 0
    // but leave that 1 standing, and "10V" then stores 2. The label "1" is tried while the stored
    // index is 1, to show that this element doesn't count as a label.
    struct Case {
        std::string label;
        uint32_t result;
        int last;
    };
    // The index element itself is never compared.
    for (const Case& c : {Case{"6V", 1, 1}, Case{"12V", 0, 1}, Case{"1", 0, 1}, Case{"10V", 2, 2}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(a->dataIndex(c.label), c.result);
        EXPECT_EQ(a->numerical.asArray()->get(3), Value(c.last));
    }
}

TEST_F(BASEElectricityTest, OptionSnapshotsNeverShareTheLiveList) {
    auto a = std::make_shared<PostApparatus>();
    a->numerical = options({"3V", "6V"});
    Value saved = a->numericalSnapshot();
    // Both kinds of change are made to the live list, the index at its end and a label inside a
    // nested object, so a copy of the outer array alone would not pass.
    a->dataIndex("6V");
    a->numerical.asArray()->get(0).asObject()->set("label", Value("changed"));
    EXPECT_EQ(saved.asArray()->get(2), Value(0));
    EXPECT_EQ(saved.asArray()->get(0).get("label"), Value("3V"));
    a->restoreNumerical(saved);
    // Restoring has to copy as well: the saved list is changed afterwards, and the live index must
    // stay at the restored 0.
    saved.asArray()->set(2, Value(1));
    EXPECT_EQ(a->numerical.asArray()->get(2), Value(0));
    EXPECT_EQ(a->numerical.asArray()->get(0).get("label"), Value("3V"));
}

TEST_F(BASEElectricityTest, TerminalsWithoutPostSpritesAreListedButNotNamed) {
    auto a = std::make_shared<PostApparatus>(std::vector<platform::geom::Point>{});
    auto terminal = a->addBinPoster(nullptr, "ghost");
    EXPECT_EQ(a->bPsArr.size(), 1u);
    // The terminal is in bPsArr but has no entry by name, so code that goes through owenBindingers
    // will not meet it.
    EXPECT_TRUE(a->owenBindingers.empty());
    EXPECT_EQ(terminal->body, a.get());
    // A post sprite becomes an invisible hit area, found by its name.
    auto b = std::make_shared<PostApparatus>();
    EXPECT_EQ(b->sprites[0]->alpha(), 0);
    EXPECT_EQ(b->owenBindingers.at("bposter1"), &b->terminal(1));
}

TEST_F(BASEElectricityTest, ChangesReachTheSolverOnlyOnTheStage) {
    auto a = std::make_shared<PostApparatus>();
    // Off the stage both calls are dropped and not kept for later: after place, the solver sees
    // just the calls made from then on.
    a->diyChanged();
    a->update_power();
    EXPECT_TRUE(solver.calls.empty());
    place(a);
    a->diyChanged();
    // A null source reaches the solver as the apparatus itself, while the flag is passed on
    // unchanged.
    a->update_power(nullptr, true);
    EXPECT_EQ(solver.calls, std::vector<BASEElectricity*>{a.get()});
    ASSERT_EQ(solver.powerCalls.size(), 1u);
    EXPECT_EQ(solver.powerCalls[0], std::make_pair(static_cast<BASEElectricity*>(a.get()), true));
    seat.solver = nullptr;
    a->diyChanged();
    EXPECT_EQ(solver.calls.size(), 1u) << "a seat without a solver";
}

TEST_F(BASEElectricityTest, BurnOutMarksAtOnceAndResolvesTenMillisecondsLater) {
    auto a = std::make_shared<PostApparatus>();
    place(a);
    a->broken();
    EXPECT_TRUE(a->isDamage);
    // Nine milliseconds are still too early; the tenth brings the solve and empties the list of
    // pending ones.
    runtime.advanceTime(9);
    EXPECT_TRUE(solver.calls.empty());
    runtime.advanceTime(1);
    EXPECT_EQ(solver.calls, std::vector<BASEElectricity*>{a.get()});
    EXPECT_EQ(a->pendingBurnSolves(), 0u);
    // Repair solves at once, without the clock moving, which makes this the second call.
    a->repairE();
    EXPECT_FALSE(a->isDamage);
    EXPECT_EQ(solver.calls.size(), 2u);
}

TEST_F(BASEElectricityTest, BurnOutSolveIsCancelledByRemovalAndDestruction) {
    auto a = std::make_shared<PostApparatus>();
    auto shell = place(a);
    a->broken();
    shell->removeFromParent();
    // Leaving the stage causes a solve of its own, so the count is taken after it; the pending
    // burn-out solve must then add nothing.
    const size_t afterRemoval = solver.calls.size();
    runtime.advanceTime(50);
    EXPECT_EQ(solver.calls.size(), afterRemoval);

    auto b = std::make_shared<PostApparatus>();
    place(b);
    b->broken();
    // A second burn-out doesn't replace the first timer, so two solves are pending.
    b->broken();
    EXPECT_EQ(b->pendingBurnSolves(), 2u);
    b->removeFromParent(); // leaves its shell: off the stage
    b.reset();
    runtime.advanceTime(50); // the timers must not reach a dead apparatus
}

TEST_F(BASEElectricityTest, RemovalDetachesWiresThenSolvesOnce) {
    auto a = std::make_shared<PostApparatus>();
    auto shellA = place(a, 100, 100);
    auto wire1 = std::make_shared<ElecWire>();
    auto wire2 = std::make_shared<ElecWire>();
    place(wire1);
    place(wire2);
    dropOn(*wire1, *a->sprites[0]);
    dropOn(*wire2, *a->sprites[1]);
    EXPECT_EQ(wire1->h1_mc->alpha(), 0);
    // Forget whatever placing and binding have recorded, so that the removal's solve is counted
    // alone.
    solver.calls.clear();
    // While the solve runs the apparatus is still on the stage and its wires are loose.
    bool looseDuringSolve = false;
    solver.onSolve = [&](BASEElectricity* changed) {
        looseDuringSolve = changed == a.get() && a->stage() && a->terminal(0).friendPostersArr.empty() &&
                           wire1->h1_mc->bindinger.lock()->friendPostersArr.empty();
    };
    shellA->removeFromParent();
    EXPECT_EQ(solver.calls, std::vector<BASEElectricity*>{a.get()});
    EXPECT_TRUE(looseDuringSolve);
    // A bound end is drawn with alpha 0; coming loose has to make it visible again.
    EXPECT_EQ(wire1->h1_mc->alpha(), 1);
    EXPECT_EQ(wire2->h1_mc->alpha(), 1);
    EXPECT_EQ(a->container(), nullptr);
    EXPECT_EQ(a->realer(), nullptr);
    // Once only: a second stay on the stage no longer runs the removal.
    bench->addChild(shellA);
    shellA->removeFromParent();
    EXPECT_EQ(solver.calls.size(), 1u);
}

// Two ends on one post: they met only there, so they come free of each other too.
TEST_F(BASEElectricityTest, ADestroyedApparatusLeavesNoWireEndPointingAtIt) {
    // The removal work runs once per apparatus. The first departure uses it up, so after the wires
    // are bound again it is left to destruction to free their ends.
    auto a = std::make_shared<PostApparatus>();
    auto shellA = place(a, 100, 100);
    const std::shared_ptr<ElecWire> wires[] = {std::make_shared<ElecWire>(), std::make_shared<ElecWire>()};
    for (const auto& wire : wires) {
        place(wire);
        dropOn(*wire, *a->sprites[0]);
    }
    // Gone without its removal path: taken out of its shell off the stage.
    shellA->removeFromParent();
    bench->addChildAt(shellA, 0); // below the wires, where a drop finds it
    for (const auto& wire : wires)
        dropOn(*wire, *a->sprites[0]);
    shellA->removeChild(a.get());
    // The shell's member and the local pointer each keep the apparatus alive, so both must let go
    // before it is destroyed.
    shellA->held.reset();
    a.reset();
    for (const auto& wire : wires) {
        EXPECT_TRUE(wire->h1_mc->bindinger.lock()->friendPostersArr.empty());
        EXPECT_EQ(wire->h1_mc->alpha(), 1);
    }
}

TEST_F(BASEElectricityTest, OnlyNonWiresDragTheirBoundEndsAlong) {
    auto a = std::make_shared<PostApparatus>();
    auto shellA = place(a, 100, 100);
    auto wire = std::make_shared<ElecWire>();
    place(wire);
    dropOn(*wire, *a->sprites[0]);
    const double beforeX = wire->h2_mc->x();
    // The shell goes from 100 to 160, and dragIng must carry the bound end those 60 along to the
    // post's new place.
    shellA->setX(160);
    a->dragIng();
    // (20, 20) is where PostApparatus puts its first post by default, the one the wire was dropped
    // on.
    const auto g = a->localToGlobal(platform::geom::Point(20, 20));
    EXPECT_EQ(wire->h1_mc->x(), wire->globalToLocal(g).x);
    EXPECT_TRUE(wire->redrawCycleRunning());
    // A wire's own drag moves nothing.
    wire->h2_mc->setX(beforeX);
    wire->dragIng();
    EXPECT_EQ(wire->h2_mc->x(), beforeX);
}
