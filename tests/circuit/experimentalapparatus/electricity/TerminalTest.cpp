#include "circuit/experimentalapparatus/electricity/Terminal.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/interfaces/IPowerSupplyBinding.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"

#include <algorithm>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::geom::Point;

namespace {

// A student supply as the binding rules see it: one side may be wired at a time.
class SupplyStandIn : public PostApparatus,
                      public circuit::experimentalapparatus::interfaces::IPowerSupplyBinding {
  public:
    SupplyStandIn() : PostApparatus({{20, 20}, {80, 20}}) { setCategory("power"); }
    circuit::experimentalapparatus::ApparatusKind kind() const override {
        return circuit::experimentalapparatus::ApparatusKind::ElecPowerStudent;
    }
    std::string get_group(Terminal*) override { return "left"; }
    Terminal* qie(const std::string&, Terminal* t) override { return t; }
    bool lHave() const override { return false; }
    bool rHave() const override { return right; }
    bool isFan() const override { return false; }
    bool right = false;
};

class BindingPosterTest : public BenchFixture {
  protected:
    // A new wire on top of the bench.
    std::shared_ptr<ElecWire> wire() {
        auto w = std::make_shared<ElecWire>();
        place(w);
        return w;
    }
    // Puts the wire's end at a bench point and drops it there.
    static bool drop(ElecWire& w, circuit::experimentalapparatus::utils::DynamicMovieClip& end,
                     const Point& benchPoint) {
        const Point local = w.globalToLocal(w.parent()->parent()->localToGlobal(benchPoint));
        end.setX(local.x);
        end.setY(local.y);
        return end.bindinger.lock()->nearToBinding();
    }
    static Terminal& endOf(const circuit::experimentalapparatus::utils::DynamicMovieClip& end) {
        return *end.bindinger.lock();
    }
    static bool lists(const Terminal& t, const Terminal& other) {
        return std::count(t.friendPostersArr.begin(), t.friendPostersArr.end(), &other) == 1;
    }
};

} // namespace

TEST_F(BindingPosterTest, ReachIsOneHundredStageUnitsOnAScaledBench) {
    bench->setScaleX(0.5);
    bench->setScaleY(0.5);
    // Terminal 0 sits at bench (420, 420); 200 bench units are 100 stage units.
    for (const auto& [offset, binds] : {std::pair{200.0, true}, std::pair{200.02, false}}) {
        SCOPED_TRACE(offset);
        auto a = std::make_shared<PostApparatus>();
        auto shellA = place(a, 400, 400);
        bench->addChildAt(shellA, 0);
        auto w = wire();
        EXPECT_EQ(drop(*w, *w->h1_mc, {420 - offset, 420}), binds);
        EXPECT_EQ(lists(a->terminal(0), endOf(*w->h1_mc)), binds);
        EXPECT_EQ(w->h1_mc->alpha(), binds ? 0 : 1);
        bench->removeChildren();
    }
}

TEST_F(BindingPosterTest, OnlyTheNearestTerminalIsTried) {
    auto far = std::make_shared<PostApparatus>();
    place(far, 100, 0); // terminal 0 at (120, 20)
    auto supply = std::make_shared<SupplyStandIn>();
    place(supply, 100, 60); // terminal 0 at (120, 80)
    auto w = wire();
    EXPECT_TRUE(drop(*w, *w->h1_mc, {120, 70}));
    EXPECT_TRUE(lists(supply->terminal(0), endOf(*w->h1_mc)));
    EXPECT_EQ(supply->bound, std::vector<Terminal*>{&supply->terminal(0)});
    // A supply terminal takes one end; the refusal leaves the other end loose
    // though a farther terminal is in reach.
    EXPECT_FALSE(drop(*w, *w->h2_mc, {120, 72}));
    EXPECT_TRUE(endOf(*w->h2_mc).friendPostersArr.empty());
    EXPECT_TRUE(far->terminal(0).friendPostersArr.empty());
    // The other side is refused while this one is wired.
    supply->right = true;
    EXPECT_FALSE(drop(*w, *w->h2_mc, {180, 80}));
}

TEST_F(BindingPosterTest, PostsAtTheOriginAndOtherWiresAreNoCandidates) {
    auto a = std::make_shared<PostApparatus>(std::vector<Point>{{0, 0}});
    place(a, 200, 200);
    auto other = wire();
    other->h1_mc->setX(300);
    other->h1_mc->setY(300);
    auto w = wire();
    EXPECT_FALSE(drop(*w, *w->h1_mc, {200, 200}));
    EXPECT_FALSE(drop(*w, *w->h1_mc, {300, 300}));
    EXPECT_TRUE(endOf(*other->h1_mc).friendPostersArr.empty());
}

TEST_F(BindingPosterTest, NoKindOfWireIsACandidateButTheWirePartOfACompound) {
    using circuit::experimentalapparatus::ApparatusKind;
    // Posts of the kind the test names, so the answer comes from the kind alone.
    class KindPosts : public PostApparatus {
      public:
        explicit KindPosts(ApparatusKind k) : k(k) {}
        ApparatusKind kind() const override { return k; }
        ApparatusKind k;
    };
    const std::pair<ApparatusKind, bool> cases[] = {
        {ApparatusKind::ElecWire, false},       {ApparatusKind::ElecWireRed, false},
        {ApparatusKind::ElecWireBlue, false},   {ApparatusKind::BaseElecWire, true},
        {ApparatusKind::BASEElectricity, true},
    };
    for (const auto& [kind, binds] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto a = std::make_shared<KindPosts>(kind);
        place(a, 100, 100);
        EXPECT_EQ(a->isWrie(), !binds);
        auto w = wire();
        EXPECT_EQ(drop(*w, *w->h1_mc, {120, 120}), binds);
        EXPECT_EQ(lists(a->terminal(0), endOf(*w->h1_mc)), binds);
        bench->removeChildren();
    }
}

TEST_F(BindingPosterTest, GroupsFormPickUpsLeaveAndRemovalFreesEveryEnd) {
    auto a = std::make_shared<PostApparatus>();
    auto shellA = place(a, 100, 100);
    auto w1 = wire(), w2 = wire(), w3 = wire();
    Terminal& t = a->terminal(0);
    ASSERT_TRUE(drop(*w1, *w1->h1_mc, {122, 121}));
    ASSERT_TRUE(drop(*w2, *w2->h1_mc, {118, 119}));
    Terminal &e1 = endOf(*w1->h1_mc), &e2 = endOf(*w2->h1_mc), &e3 = endOf(*w3->h1_mc);
    EXPECT_TRUE(lists(t, e1) && lists(t, e2) && lists(e1, e2) && lists(e2, e1) && lists(e1, t) &&
                lists(e2, t));
    // The bound end sits on the terminal.
    const Point onPost = w2->globalToLocal(a->localToGlobal(Point(20, 20)));
    EXPECT_EQ(w2->h1_mc->x(), onPost.x);

    e1.breakBinding();
    EXPECT_TRUE(e1.friendPostersArr.empty());
    EXPECT_EQ(w1->h1_mc->alpha(), 1);
    EXPECT_TRUE(lists(t, e2) && lists(e2, t));
    EXPECT_FALSE(lists(t, e1));

    ASSERT_TRUE(drop(*w1, *w1->h1_mc, {120, 120}));
    ASSERT_TRUE(drop(*w3, *w3->h1_mc, {120, 120}));
    shellA->removeFromParent();
    EXPECT_TRUE(t.friendPostersArr.empty());
    for (auto* e : {&e1, &e2, &e3}) {
        EXPECT_EQ(e->friendPostersArr.size(), 2u);
        EXPECT_FALSE(lists(*e, t));
    }
    for (const auto& w : {w1, w2, w3})
        EXPECT_EQ(w->h1_mc->alpha(), 1);
}

TEST_F(BindingPosterTest, BoundEndsFollowTheirApparatusAndLooseOnesStay) {
    auto a = std::make_shared<PostApparatus>();
    auto shellA = place(a, 100, 100);
    auto bound = wire(), loose = wire();
    ASSERT_TRUE(drop(*bound, *bound->h1_mc, {120, 120}));
    loose->h1_mc->setX(125);
    loose->h1_mc->setY(125);
    shellA->setX(150);
    shellA->setY(130);
    a->dragIng();
    EXPECT_EQ(bound->h1_mc->x(), 170);
    EXPECT_EQ(bound->h1_mc->y(), 150);
    EXPECT_EQ(loose->h1_mc->x(), 125);
    EXPECT_TRUE(bound->redrawCycleRunning());
    EXPECT_FALSE(loose->redrawCycleRunning());
}
