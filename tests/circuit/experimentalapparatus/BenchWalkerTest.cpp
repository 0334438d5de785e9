/*
 * Checks how a bench is read place by place: what stands at each place, which bench an apparatus
 * belongs to, and whether a raised control is free of what stands in front of it. Places count
 * from the back, in the order the tests add them, while the bench's own apparatusAt counts from
 * the top. The later tests use plain rectangles for the control, the body and the label, so each
 * expected result can be worked out from their edges.
 */
#include "circuit/experimentalapparatus/BenchWalker.h"

#include "ApparatusTestKit.h"

#include "circuit/experimentalapparatus/EABase.h"
#include "circuit/experimentalapparatus/RaisedControl.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "shell/base/ZvLabel.h"

#include <array>
#include <functional>
#include <span>

using namespace apparatustest;
using circuit::experimentalapparatus::BenchWalker;
using circuit::experimentalapparatus::EABase;

namespace {

class BenchWalkerTest : public BenchFixture {};

} // namespace

TEST_F(BenchWalkerTest, PlacesReadBackToFrontAndWhatHoldsNoApparatusReadsNull) {
    auto back = std::make_shared<PostApparatus>();
    place(back);
    bench->addChild(std::make_shared<scene::display::Sprite>()); // no shell
    bench->addChild(std::make_shared<TestShell>(nullptr));       // a shell holding nothing
    auto plain = std::make_shared<EABase>();                     // no electrical apparatus
    place(plain);
    auto front = std::make_shared<PostApparatus>();
    place(front);

    const BenchWalker walk(*bench);
    ASSERT_EQ(walk.places(), 5);
    // Counting from the top turns the order round: of five places, the topmost is 5 - 1 - 0 = 4.
    EXPECT_EQ(walk.fromTop(0), 4);
    struct Case {
        int place;
        bool shell;
        EABase* apparatus;
        BASEElectricity* electrical;
    };
    // A null apparatus has two causes, no shell at place 1 and an empty shell at place 2, and
    // shellAt tells them apart. Place 3 holds an apparatus that is not electrical, so apparatusAt
    // finds it and electricalAt gives null.
    const Case cases[] = {
        {0, true, back.get(), back.get()}, {1, false, nullptr, nullptr},        {2, true, nullptr, nullptr},
        {3, true, plain.get(), nullptr},   {4, true, front.get(), front.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(walk.shellAt(c.place) != nullptr, c.shell);
        EXPECT_EQ(walk.shellAs<TestShell>(c.place) != nullptr, c.shell);
        EXPECT_EQ(walk.apparatusAt(c.place).get(), c.apparatus);
        EXPECT_EQ(walk.electricalAt(c.place), c.electrical);
        EXPECT_EQ(BenchWalker::apparatusIn(*bench->getChildAt(c.place)).get(), c.apparatus);
    }
    // The test kit's bench gives the solver the same places, topmost first.
    ASSERT_EQ(bench->apparatusCount(), 5);
    EXPECT_EQ(bench->apparatusAt(0), front.get());
    // Second from the top is place 3, whose apparatus is not electrical, so the solver is given
    // null there and the place still counts.
    EXPECT_EQ(bench->apparatusAt(1), nullptr);
    EXPECT_EQ(bench->apparatusAt(4), back.get());
}

TEST_F(BenchWalkerTest, AnApparatusIsOnABenchOnlyInsideAShellStandingThere) {
    auto onBench = std::make_shared<PostApparatus>();
    place(onBench);
    auto loose = std::make_shared<PostApparatus>();
    auto inSprite = std::make_shared<PostApparatus>();
    auto sprite = std::make_shared<scene::display::Sprite>();
    sprite->addChild(inSprite);
    bench->addChild(sprite);
    auto inLoneShell = std::make_shared<PostApparatus>();
    auto lone = std::make_shared<TestShell>(inLoneShell);
    // The shell's constructor just stores the pointer; addChild is what makes the shell the
    // parent, and the bench is found by way of the parents.
    lone->addChild(inLoneShell);
    auto other = std::make_shared<ShellBench>();
    auto elsewhere = std::make_shared<PostApparatus>();
    auto elsewhereShell = std::make_shared<TestShell>(elsewhere);
    elsewhereShell->addChild(elsewhere);
    other->addChild(elsewhereShell);

    // Each case breaks the chain of apparatus, shell and bench at a different link: no parent, a
    // parent that is no shell, a shell without a parent, and a whole chain that ends at another
    // bench.
    struct Case {
        const char* where;
        const BASEElectricity& apparatus;
        const scene::display::DisplayObjectContainer* bench;
    };
    const Case cases[] = {
        {"in a shell on the bench", *onBench, bench.get()}, {"loose", *loose, nullptr},
        {"in a sprite on the bench", *inSprite, nullptr},   {"in a shell on nothing", *inLoneShell, nullptr},
        {"on another bench", *elsewhere, other.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(BenchWalker::benchOf(c.apparatus), c.bench);
        EXPECT_EQ(BenchWalker(*bench).holds(c.apparatus), c.bench == bench.get());
        EXPECT_EQ(bench->holds(c.apparatus), c.bench == bench.get());
    }
}

namespace {

// A stand-in with one control drawn over the wires: a 100 square at (200, 200).
class KnobApparatus : public PostApparatus {
  public:
    // The raised entry is filled from a raw pointer, so the knob member has to keep the square
    // alive as long as the entry is used.
    KnobApparatus() : knob(std::make_shared<scene::display::Quad>(100, 100)) {
        knob->setX(200);
        knob->setY(200);
        addChild(knob);
        mRaised[0] = {knob.get(), {}};
    }
    // The span looks into this object's own array, so it must not be used after the apparatus is
    // gone.
    std::span<const circuit::experimentalapparatus::RaisedControl> raisedControls() const override {
        return mRaised;
    }
    std::shared_ptr<scene::display::Quad> knob;

  private:
    std::array<circuit::experimentalapparatus::RaisedControl, 1> mRaised;
};

// A stand-in body 200 by 100 with its rating label hanging 40 below it.
class LabelledApparatus : public PostApparatus {
  public:
    // The base gets an empty list of posts, so this apparatus has no terminals and its extent
    // comes from the body and the label alone.
    LabelledApparatus()
        : PostApparatus(std::vector<platform::geom::Point>{}),
          label(std::make_shared<shell::base::ZvLabel>()) {
        addChild(std::make_shared<scene::display::Quad>(200, 100));
        label->setRaised(true);
        // The label starts where the body ends, at 100, and reaches to 140, so the two touch
        // without overlapping.
        label->setY(100);
        label->setWidth(200);
        label->setHeight(40);
        addChild(label);
    }
    std::shared_ptr<shell::base::ZvLabel> label;
};

} // namespace

// An apparatus in front keeps a control under it where its body reaches over
// the control, not where only its rating label does, which takes no press.
TEST_F(BenchWalkerTest, AControlIsClearOfAnApparatusInFrontThatMeetsItOnlyByItsRatingLabel) {
    // With the front at (150, 90) its body ends at y 190, above the knob's 200, and just the
    // label, 190 to 230, reaches it: clear. At (150, 110) the body ends at 210 and covers the
    // knob's top ten: not clear.
    struct Case {
        const char* what;
        double frontX, frontY;
        bool clear;
    };
    // The knob spans (200, 200) to (300, 300); the front's label spans its
    // shell's (0, 100) to (200, 140).
    const Case cases[] = {
        {"far from it", 600, 600, true},
        {"its label over the knob's top", 150, 90, true},
        {"its body over the knob's top", 150, 110, false},
        {"its label below the knob, its body over its right half", 250, 180, false},
        {"its label and body both over it", 150, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the bench puts the knob at place 0 again, the place raisedClear is asked about,
        // with the front above it.
        bench->removeChildren();
        auto knob = std::make_shared<KnobApparatus>();
        place(knob);
        place(std::make_shared<LabelledApparatus>(), c.frontX, c.frontY);
        const BenchWalker walk(*bench);
        EXPECT_EQ(walk.raisedClear(0, *knob->knob), c.clear);
        int place = -1;
        // The press is 5 below the knob's top edge. In the second case the label lies over that
        // point and the knob must still be found; in the cases that aren't clear, the body reaches
        // the point and hides it.
        EXPECT_EQ(walk.raisedControlAt(platform::geom::Point(250, 205), true, place) == knob->knob.get(),
                  c.clear);
    }
}

// A wire end's grip over a control moves off it the shortest way that leaves
// it where a finger reaches it; over none, or over a control an apparatus in
// front covers, it stays.
TEST_F(BenchWalkerTest, AGripOverAControlMovesTheShortestWayOffItThatFits) {
    using platform::geom::Point;
    using platform::geom::Rectangle;
    auto knob = std::make_shared<KnobApparatus>();
    place(knob);
    const BenchWalker walk(*bench);
    // The test for a fit is given the move, not the new position, so notLeft refuses every move
    // with a negative x.
    const auto anywhere = [](const Point&) { return true; };
    const auto notLeft = [](const Point& move) { return move.x >= 0; };
    struct Case {
        const char* what;
        Rectangle grip;
        std::function<bool(const Point&)> fits;
        Point move;
    };
    // A move goes 1 past the control's edge. The grip at (190, 240) spans x 190 to 230 and y 240
    // to 280, so it gets off the knob by 30 + 1 = 31 left, 61 down, 81 up or 111 right. Left is
    // shortest; when that is refused, 61 down is next. If nothing fits, the grip stays where it
    // is.
    const Case cases[] = {
        {"beside it", Rectangle(150, 150, 40, 40), anywhere, Point(0, 0)},
        {"over its left edge", Rectangle(190, 240, 40, 40), anywhere, Point(-31, 0)},
        {"over its top edge", Rectangle(240, 185, 40, 40), anywhere, Point(0, -26)},
        {"over its left edge, the left out of reach", Rectangle(190, 240, 40, 40), notLeft, Point(0, 61)},
        {"nothing fits", Rectangle(190, 240, 40, 40), [](const Point&) { return false; }, Point(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point move = walk.moveOffRaisedControls(c.grip, c.fits);
        EXPECT_NEAR(move.x, c.move.x, 1e-9);
        EXPECT_NEAR(move.y, c.move.y, 1e-9);
    }
    // Under an apparatus in front it is not found first, and keeps nothing off.
    place(std::make_shared<LabelledApparatus>(), 150, 150);
    // The walker was made before this apparatus was placed and has to see it, so it must not keep
    // a copy of the places. The new body spans (150, 150) to (350, 250) and covers the knob's
    // upper half, so the grip that moved 31 left before now stays.
    const Point move = walk.moveOffRaisedControls(Rectangle(190, 240, 40, 40), anywhere);
    EXPECT_EQ(move.x, 0);
    EXPECT_EQ(move.y, 0);
}
