/*
 * Drops wire ends at bench points and checks which terminal each one binds to, how the partner
 * lists of all terminals meeting at one post stay mutual, and what becomes of bound ends when
 * their apparatus moves, leaves or is destroyed. The fixture's wire() puts a new wire on the
 * bench, drop() positions one of its ends and runs the binding attempt, and lists() looks at a
 * single direction of a link, so a mutual link takes two calls. The last test fills the lists with
 * the real solver and then destroys the items in every order.
 */
#include "circuit/experimentalapparatus/electricity/Terminal.h"

#include "../ApparatusTestKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/ElecOr.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/InlandAmpereMeter.h"
#include "circuit/experimentalapparatus/interfaces/IPowerSupplyBinding.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"

#include <algorithm>
#include <array>
#include <set>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecOr;
using circuit::experimentalapparatus::electricity::ElecWire;
using circuit::experimentalapparatus::electricity::InlandAmpereMeter;
using platform::geom::Point;

namespace {

// A student supply as the binding rules see it: one side may be wired at a time.
class SupplyStandIn : public PostApparatus,
                      public circuit::experimentalapparatus::interfaces::IPowerSupplyBinding {
  public:
    // Placed at bench (100, 60), these posts stand at (120, 80) and (180, 80).
    SupplyStandIn() : PostApparatus({{20, 20}, {80, 20}}) { setCategory("power"); }
    circuit::experimentalapparatus::ApparatusKind kind() const override {
        return circuit::experimentalapparatus::ApparatusKind::ElecPowerStudent;
    }
    // Both terminals answer "left", so setting right to true makes the opposite side count as
    // wired for either of them.
    std::string get_group(Terminal*) override { return "left"; }
    // Hands back the terminal it was given, so the end binds to the very post it was dropped near.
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
        // Wires are placed after the apparatus they are dropped on, at the bench origin, so bench
        // and wire coordinates agree in the tests that set an end's position directly.
        auto w = std::make_shared<ElecWire>();
        place(w);
        return w;
    }
    // Puts the wire's end at a bench point and drops it there.
    static bool drop(ElecWire& w, circuit::experimentalapparatus::utils::DynamicMovieClip& end,
                     const Point& benchPoint) {
        // The wire's parent is its shell and the shell's parent is the bench. Going through global
        // coordinates keeps the drop point right when the bench is scaled.
        const Point local = w.globalToLocal(w.parent()->parent()->localToGlobal(benchPoint));
        end.setX(local.x);
        end.setY(local.y);
        // The position must be set first, because the search starts from where the end now stands.
        // True means the end was bound.
        return end.bindinger.lock()->nearToBinding();
    }
    // The temporary shared pointer dies at the return, so the reference is good only while the
    // clip's owner keeps the terminal alive.
    static Terminal& endOf(const circuit::experimentalapparatus::utils::DynamicMovieClip& end) {
        return *end.bindinger.lock();
    }
    static bool lists(const Terminal& t, const Terminal& other) {
        // Exactly one entry is wanted: a terminal listed twice fails just like one that is
        // missing.
        return std::count(t.friendPostersArr.begin(), t.friendPostersArr.end(), &other) == 1;
    }
};

} // namespace

TEST_F(BindingPosterTest, ReachIsOneHundredStageUnitsOnAScaledBench) {
    bench->setScaleX(0.5);
    bench->setScaleY(0.5);
    // Terminal 0 sits at bench (420, 420); 200 bench units are 100 stage units.
    for (const auto& [offset, binds] : {std::pair{200.0, true}, std::pair{200.02, false}}) {
        // At scale 0.5 an offset of 200 is exactly 100 stage units and still binds, while 200.02
        // is 100.01 and does not. The limit itself is inside the reach.
        SCOPED_TRACE(offset);
        auto a = std::make_shared<PostApparatus>();
        auto shellA = place(a, 400, 400);
        bench->addChildAt(shellA, 0);
        auto w = wire();
        // The end is dropped at the terminal's own height, so the horizontal offset is the whole
        // distance.
        EXPECT_EQ(drop(*w, *w->h1_mc, {420 - offset, 420}), binds);
        EXPECT_EQ(lists(a->terminal(0), endOf(*w->h1_mc)), binds);
        // A bound end is hidden and a loose one shows.
        EXPECT_EQ(w->h1_mc->alpha(), binds ? 0 : 1);
        // The next pass puts a new post at the same place. Without the clearing, this pass's post
        // would be a second candidate there.
        bench->removeChildren();
    }
}

TEST_F(BindingPosterTest, OnlyTheNearestTerminalIsTried) {
    auto far = std::make_shared<PostApparatus>();
    place(far, 100, 0); // terminal 0 at (120, 20)
    auto supply = std::make_shared<SupplyStandIn>();
    place(supply, 100, 60); // terminal 0 at (120, 80)
    auto w = wire();
    // The drop point is 10 units from the supply's post and 50 from the other one; both are within
    // reach and the nearer wins.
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
    // The point lies exactly on the supply's second post, which no end occupies, so distance
    // cannot be the cause of the refusal.
    EXPECT_FALSE(drop(*w, *w->h2_mc, {180, 80}));
}

TEST_F(BindingPosterTest, PostsAtTheOriginAndOtherWiresAreNoCandidates) {
    // The post's own position inside its apparatus is (0, 0). The drop below lands right on it at
    // bench (200, 200) and is still refused.
    auto a = std::make_shared<PostApparatus>(std::vector<Point>{{0, 0}});
    place(a, 200, 200);
    auto other = wire();
    // Moves the other wire's end to bench (300, 300) without a binding attempt, so the second drop
    // lands exactly on a free end.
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
        // isWrie() must be the exact opposite of being a candidate for every kind in the list.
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
    // Stays valid after the shell has left the bench, because the test's own pointer keeps the
    // apparatus alive.
    Terminal& t = a->terminal(0);
    // Both ends are dropped a little off the post at (120, 120), on different sides of it, so
    // meeting there shows that binding moves them.
    ASSERT_TRUE(drop(*w1, *w1->h1_mc, {122, 121}));
    ASSERT_TRUE(drop(*w2, *w2->h1_mc, {118, 119}));
    Terminal &e1 = endOf(*w1->h1_mc), &e2 = endOf(*w2->h1_mc), &e3 = endOf(*w3->h1_mc);
    // The post and the two ends form a full group: three members, each listing the other two,
    // which makes the six links checked here.
    EXPECT_TRUE(lists(t, e1) && lists(t, e2) && lists(e1, e2) && lists(e2, e1) && lists(e1, t) &&
                lists(e2, t));
    // The bound end sits on the terminal.
    const Point onPost = w2->globalToLocal(a->localToGlobal(Point(20, 20)));
    EXPECT_EQ(w2->h1_mc->x(), onPost.x);

    // Takes one end out of the group. The links among those that stay must survive, and no list
    // may go on naming the end that left.
    e1.breakBinding();
    EXPECT_TRUE(e1.friendPostersArr.empty());
    EXPECT_EQ(w1->h1_mc->alpha(), 1);
    EXPECT_TRUE(lists(t, e2) && lists(e2, t));
    EXPECT_FALSE(lists(t, e1));

    // Three ends on one post: with the post gone they met nowhere, so none
    // joins another and each shows free.
    ASSERT_TRUE(drop(*w1, *w1->h1_mc, {120, 120}));
    ASSERT_TRUE(drop(*w3, *w3->h1_mc, {120, 120}));
    // Only the shell goes; the apparatus lives on, so its emptied list can still be read.
    shellA->removeFromParent();
    EXPECT_TRUE(t.friendPostersArr.empty());
    for (auto* e : {&e1, &e2, &e3})
        EXPECT_TRUE(e->friendPostersArr.empty());
    for (const auto& w : {w1, w2, w3})
        EXPECT_EQ(w->h1_mc->alpha(), 1);
}

TEST_F(BindingPosterTest, BoundEndsFollowTheirApparatusAndLooseOnesStay) {
    auto a = std::make_shared<PostApparatus>();
    auto shellA = place(a, 100, 100);
    auto bound = wire(), loose = wire();
    ASSERT_TRUE(drop(*bound, *bound->h1_mc, {120, 120}));
    // About 7 units from the post and far inside the reach, but never dropped. Being near makes no
    // link on its own.
    loose->h1_mc->setX(125);
    loose->h1_mc->setY(125);
    shellA->setX(150);
    shellA->setY(130);
    // The shell now stands at (150, 130) and the post is 20 units in on both axes, so the bound
    // end must arrive at (170, 150).
    a->dragIng();
    EXPECT_EQ(bound->h1_mc->x(), 170);
    EXPECT_EQ(bound->h1_mc->y(), 150);
    EXPECT_EQ(loose->h1_mc->x(), 125);
    // Only the wire whose end moved has something to redraw.
    EXPECT_TRUE(bound->redrawCycleRunning());
    EXPECT_FALSE(loose->redrawCycleRunning());
}

namespace {

// Every terminal an apparatus carries: its own, those only its sprites know
// (a gate's hub) and those of its parts.
void collectTerminals(const BASEElectricity& a, std::set<const Terminal*>& out) {
    // A terminal may turn up here and again through its sprite; the set keeps it once.
    for (const auto& t : a.bPsArr)
        out.insert(t.get());
    for (const char* post : {"bposter0", "bposter1", "bposter2", "bposter3", "h1_mc", "h2_mc"}) {
        const auto sprite = a.posterMember(post).sprite;
        // A post may be carried by either of two clip types, so both casts are tried. Casting a
        // null sprite gives null, so a name without a sprite adds nothing.
        if (auto* open = dynamic_cast<circuit::experimentalapparatus::utils::DynamicSprite*>(sprite.get()))
            if (auto t = open->bindinger.lock()) out.insert(t.get());
        if (auto* end = dynamic_cast<circuit::experimentalapparatus::utils::DynamicMovieClip*>(sprite.get()))
            if (auto t = end->bindinger.lock()) out.insert(t.get());
    }
    for (const BASEElectricity* part : a.zuheCompArr())
        if (part != &a) collectTerminals(*part, out);
}

} // namespace

// A compound apparatus, a gate whose hub the solver filled (it names the
// gate's terminals one way), and two wires between them, one end dropped a
// second time without being picked up. Whatever order they die in,
// taken off the bench (clear, undo, opening a file) or dropped with their
// links in place (quit), no list left names a terminal that is gone.
TEST_F(BindingPosterTest, NoListNamesADeadTerminalWhateverOrderTheBenchDiesIn) {
    enum class Way { TakenOff, DroppedWired };
    // Starts sorted, which next_permutation needs to reach all 24 orders. With two ways of dying
    // that makes 48 runs.
    std::array<int, 4> order{0, 1, 2, 3};
    do {
        for (Way way : {Way::TakenOff, Way::DroppedWired}) {
            SCOPED_TRACE(::testing::Message() << "order " << order[0] << order[1] << order[2] << order[3]
                                              << (way == Way::TakenOff ? " taken off" : " dropped wired"));
            circuit::Elect_Update real;
            // The callback holds a reference to a local of this loop pass, so it must be cleared
            // before the pass ends.
            solver.onSolve = [&real](BASEElectricity* changed) { real.checkAllChanged(changed); };
            std::vector<std::shared_ptr<BASEElectricity>> items{
                std::make_shared<InlandAmpereMeter>(), std::make_shared<ElecOr>(),
                std::make_shared<ElecWire>(), std::make_shared<ElecWire>()};
            auto& meter = *items[0];
            auto& gate = static_cast<ElecOr&>(*items[1]);
            auto& w1 = static_cast<ElecWire&>(*items[2]);
            auto& w2 = static_cast<ElecWire&>(*items[3]);
            std::vector<std::shared_ptr<TestShell>> shells{place(items[0], 0, 0), place(items[1], 320, 40),
                                                           place(items[2]), place(items[3])};
            ASSERT_TRUE(layWireEnd(w1, *w1.h1_mc, meter, "bposter0"));
            ASSERT_TRUE(layWireEnd(w1, *w1.h2_mc, gate, "bposter0"));
            ASSERT_TRUE(layWireEnd(w2, *w2.h1_mc, gate, "bposter2"));
            ASSERT_TRUE(layWireEnd(w2, *w2.h2_mc, meter, "bposter2"));
            // Runs the solver over the finished ring so that it fills the gate's hub; the
            // assertion below makes sure the one-way links under test really exist.
            real.checkAllChanged(&meter);
            ASSERT_FALSE(gate.bposter3->bindinger.lock()->friendPostersArr.empty());
            // This end is still bound to bposter0 and moves to bposter1 without breakBinding(), so
            // any entry left behind at the old post would show up later.
            ASSERT_TRUE(layWireEnd(w1, *w1.h2_mc, gate, "bposter1"));
            solver.onSolve = nullptr;

            // Terminals are gathered while all items live. Afterwards the addresses of dead ones
            // are only compared, never followed.
            std::vector<std::set<const Terminal*>> terminals(items.size());
            for (size_t i = 0; i < items.size(); ++i)
                collectTerminals(*items[i], terminals[i]);
            std::set<const Terminal*> dead;
            for (size_t step = 0; step < order.size(); ++step) {
                const int i = order[step];
                // With its removal listeners gone, the item gets no notice of leaving the stage
                // and is destroyed with its links in place.
                if (way == Way::DroppedWired) items[i]->removeEventListeners("removedFromStage");
                shells[i]->removeFromParent();
                const std::weak_ptr<BASEElectricity> gone = items[i];
                shells[i].reset();
                items[i].reset();
                // Shell and item pointer must both be released first. If some other owner kept the
                // item alive, its terminals would not be dead and the check below would prove
                // nothing.
                ASSERT_TRUE(gone.expired());
                dead.insert(terminals[i].begin(), terminals[i].end());
                for (size_t j = 0; j < items.size(); ++j) {
                    if (!items[j]) continue;
                    for (const Terminal* t : terminals[j])
                        for (const Terminal* partner : t->friendPostersArr)
                            EXPECT_FALSE(dead.contains(partner))
                                << "after " << i << " died, " << j << " names it";
                }
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}
