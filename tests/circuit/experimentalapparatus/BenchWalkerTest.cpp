#include "circuit/experimentalapparatus/BenchWalker.h"

#include "ApparatusTestKit.h"

#include "circuit/experimentalapparatus/EABase.h"
#include "scene/display/Sprite.h"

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
    EXPECT_EQ(walk.fromTop(0), 4);
    struct Case {
        int place;
        bool shell;
        EABase* apparatus;
        BASEElectricity* electrical;
    };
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
    lone->addChild(inLoneShell);
    auto other = std::make_shared<ShellBench>();
    auto elsewhere = std::make_shared<PostApparatus>();
    auto elsewhereShell = std::make_shared<TestShell>(elsewhere);
    elsewhereShell->addChild(elsewhere);
    other->addChild(elsewhereShell);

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
