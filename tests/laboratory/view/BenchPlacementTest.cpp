// Nothing on the bench comes to rest on another apparatus: wherever an
// apparatus is put, moved out of the way or rebuilt, it leaves every post,
// every wire end on a post and every read-out of the others in sight, and
// none of its own under another, where the bench has room; a wire put on the
// bench lies with no loose end beside a post, where it would look plugged in.
#include "BenchReachKit.h"

#include "circuit/experimentalapparatus/electricity/ElecLampHolder.h"

#include <cmath>
#include <map>

namespace benchreach {

namespace {

using laboratory::view::BodyView;

const std::string KIND = "experimentalApparatus.Electricity::";
const std::string AMMETER = KIND + "ElecAmpereMeter";
const std::string RHEOSTAT = KIND + "ElecSlideRheostat";
const std::string HOLDER = KIND + "ElecLampHolder";

class BenchPlacementTest : public BenchReachFixture {
  protected:
    struct Mark {
        std::string name;
        Rectangle at;
    };
    // What of an apparatus must stay in sight, on the stage: its posts, the
    // wire ends bound to them and its read-outs.
    std::vector<Mark> marksOf(const EquipmentShellPtr& shell) const {
        std::vector<Mark> out;
        auto& apparatus = dynamic_cast<BASEElectricity&>(*shell->component());
        for (const auto& terminal : apparatus.bPsArr) {
            const std::string post = terminal->name.value_or("post");
            const auto& sprite = *terminal->binPoster();
            if (!sprite.stage()) continue;
            // Its picture, and the socket drawn about its point, where a clip goes.
            const Point at = sprite.parent()->localToGlobal(Point(sprite.x(), sprite.y()));
            out.push_back({post, onStage(sprite).unionWith(Rectangle(at.x - 15, at.y - 15, 30, 30))});
            for (const auto* partner : terminal->friendPostersArr) {
                if (partner->body->isWrie())
                    out.push_back({"wire end on " + post, onStage(*partner->binPoster())});
            }
        }
        for (const auto* readOut : apparatus.readOuts()) {
            if (readOut->visible()) out.push_back({"read-out", onStage(*readOut)});
        }
        return out;
    }
    std::vector<EquipmentShellPtr> apparatus() {
        std::vector<EquipmentShellPtr> out;
        for (int i = 0; i < shells(); ++i) {
            auto shell = std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(i));
            if (shell && !shell->component()->isWrie()) out.push_back(shell);
        }
        return out;
    }
    std::string nameOf(const EquipmentShellPtr& shell) const {
        const std::string kind = shell->component()->classInfo().name();
        return kind.substr(kind.find("::") + 2) + " at " + onStage(*shell).toString();
    }
    // The ends of the wires bound to nothing.
    std::vector<Rectangle> looseEnds() {
        std::vector<Rectangle> out;
        for (int i = 0; i < shells(); ++i) {
            auto shell = std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(i));
            if (auto* w = dynamic_cast<ElecWire*>(shell->component().get()))
                for (const auto& end : {w->h1_mc, w->h2_mc})
                    if (end->bindinger.lock()->friendPostersArr.empty()) out.push_back(onStage(*end));
        }
        return out;
    }
    // Every apparatus in reach, none lying over a mark of another or a loose
    // wire end, and no post beside a loose end.
    void expectNothingCovered(const std::string& what) {
        const auto all = apparatus();
        for (const auto& shell : all)
            for (const Rectangle& end : looseEnds()) {
                const Rectangle overlap = onStage(*shell).intersection(end);
                EXPECT_TRUE(overlap.width < 1e-6 || overlap.height < 1e-6)
                    << what << ": " << nameOf(shell) << " over a loose end";
                Rectangle reach = end;
                reach.inflate(BodyView::POST_REACH - 1e-6, BodyView::POST_REACH - 1e-6);
                for (const Mark& mark : marksOf(shell))
                    EXPECT_FALSE(mark.name.find("wire end") == std::string::npos && reach.intersects(mark.at))
                        << what << ": a loose end beside the " << mark.name << " of " << nameOf(shell);
            }
        for (const auto& shell : all)
            expectInReach(shell, what + ": " + nameOf(shell));
        for (const auto& under : all)
            for (const auto& over : all) {
                if (under == over) continue;
                const Rectangle body = onStage(*over);
                for (const Mark& mark : marksOf(under)) {
                    const Rectangle overlap = body.intersection(mark.at);
                    EXPECT_TRUE(overlap.width < 1e-6 || overlap.height < 1e-6)
                        << what << ": " << nameOf(over) << " over the " << mark.name << " of "
                        << nameOf(under);
                }
            }
    }
    // Binds end 1 of a new wire to `post` of `a` and end 2 to `to` of `b`.
    void wire(const EquipmentShellPtr& a, const char* post, const EquipmentShellPtr& b, const char* to) {
        auto shell = add(WIRE, 1000, 300);
        ASSERT_TRUE(shell);
        auto& w = dynamic_cast<ElecWire&>(*shell->component());
        ASSERT_TRUE(
            apparatustest::layWireEnd(w, *w.h1_mc, dynamic_cast<BASEElectricity&>(*a->component()), post));
        ASSERT_TRUE(
            apparatustest::layWireEnd(w, *w.h2_mc, dynamic_cast<BASEElectricity&>(*b->component()), to));
    }
    // The toolbox slid out of view or back in.
    void toolboxShown(bool shown) {
        auto& toolbox = *screen->equipmentToolView;
        if (toolbox.equipmentToolViewDragDropControl->toolScrollContainerIsShow == shown) return;
        if (shown)
            toolbox.showToolScrollContainer();
        else
            toolbox.toggleHideButton();
        wait(0.5);
    }
    // A tap on a toolbox tile: the apparatus asked for at the bench's middle.
    EquipmentShellPtr tapTile(const std::string& kind) {
        const int before = shells();
        facade->sendNotification(
            AppStr::ADD_EQUIPMENT_TO_EQUIPMENT_SHELL,
            Value(Object::make({{"definitionName", Value(kind)},
                                {"footholdGlobalPoint",
                                 Value(Object::make({{"x", Value(1024)}, {"y", Value(AppStr::H / 2)}}))},
                                {"dragDistance", Value(-1)}})));
        if (shells() == before) return nullptr;
        return std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(shells() - 1));
    }
    std::map<const EquipmentShell*, Point> positions() {
        std::map<const EquipmentShell*, Point> out;
        for (const auto& shell : apparatus())
            out[shell.get()] = Point(shell->x(), shell->y());
        return out;
    }
};

// Meters, a rheostat and lamps laid where the toolbox stood while it was away,
// wired to lamps and a switch just beside its band.
struct Band {
    std::vector<EquipmentShellPtr> inBand, beside;
};

} // namespace

// The benches of the trials: what the toolbox's band held is moved out of it
// when an experiment saved with the toolbox away opens with it shown, when the
// toolbox is shown again, and when the window grows smaller; it lands on
// nothing, and what stood in reach stays where it stood.
TEST_F(BenchPlacementTest, WhatIsMovedOutOfTheWayLandsOnNoOtherApparatus) {
    const auto layBand = [this](int meters) {
        Band b;
        toolboxShown(false);
        const double H = AppStr::H;
        for (int i = 0; i < 3; ++i)
            b.beside.push_back(add(LAMP, 1480, 300 + i * 300));
        b.beside.push_back(add(SWITCH, 1380, H - 230));
        for (int i = 0; i < meters; ++i)
            b.inBand.push_back(add(i == 1 ? AMMETER : VOLTMETER, 1800, 330 + i * 330));
        if (meters > 2) b.inBand.push_back(add(RHEOSTAT, 1760, H - 180));
        for (int i = 0; i < meters; ++i)
            wire(b.inBand[i], "bposter0", b.beside[i], "lightPoster1");
        return b;
    };
    struct Case {
        const char* name;
        int meters;
        // From the bench laid with the toolbox away to the bench to check.
        std::function<void()> then;
    };
    const auto reopened = [this] {
        const auto saved = screen->getEquipmentShellDataArray();
        fresh();
        toolboxShown(true);
        facade->sendNotification(AppStr::UPDATE_EQUIPMENT_CONTAINER_NOTIFICATION, Value(saved));
        frames(2);
    };
    const Case cases[] = {
        {"one apparatus moved out of the toolbox's band on open", 1, reopened},
        {"three moved out of the band on open", 3, reopened},
        {"the toolbox shown", 3, [this] { toolboxShown(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const Band band = layBand(c.meters);
        expectNothingCovered("laid out");
        // Each apparatus in the bench's order, which a rebuild keeps, and
        // whether it lay in the toolbox's band.
        std::vector<std::pair<Point, bool>> before;
        for (const auto& shell : apparatus())
            before.push_back({Point(shell->x(), shell->y()),
                              std::find(band.inBand.begin(), band.inBand.end(), shell) != band.inBand.end()});
        const auto steps = history();
        c.then();
        expectNothingCovered(c.name);
        const auto after = apparatus();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            if (before[i].second) {
                EXPECT_LE(onStage(*after[i]).right(), BodyView::TOOLBOX_X + 1e-6)
                    << "#" << i << " out of the band";
                continue;
            }
            // What stood beside the band stands where it stood.
            EXPECT_EQ(after[i]->x(), before[i].first.x) << "#" << i;
            EXPECT_EQ(after[i]->y(), before[i].first.y) << "#" << i;
        }
        if (std::string(c.name) == "the toolbox shown") {
            EXPECT_EQ(history(), steps) << "no step";
        }
    }
}

TEST_F(BenchPlacementTest, AWindowMadeSmallerMovesWhatItHidesOntoNoOtherApparatus) {
    window(1024, 768);
    fresh();
    const double H = AppStr::H;
    std::vector<EquipmentShellPtr> low;
    for (int i = 0; i < 4; ++i) {
        add(LAMP, 300 + i * 320, H - 700);
        low.push_back(add(i % 2 ? AMMETER : VOLTMETER, 300 + i * 320, H - 300));
    }
    expectNothingCovered("at 1024 x 768");
    const auto steps = history();
    window(1024, 600);
    expectNothingCovered("at 1024 x 600");
    EXPECT_EQ(history(), steps);
}

// Three apparatus tiles and three wire tiles tapped in a row: each apparatus
// at the bench's middle when that is free, else the nearest place free; each
// wire with no loose end within a post's reach of a post or of another loose end.
TEST_F(BenchPlacementTest, TilesTappedInARowPileNothingOnOneSpot) {
    fresh();
    std::vector<EquipmentShellPtr> tapped;
    for (const std::string& kind : {DRY_CELL, KIND + "ElecLampAndHolder", SWITCH}) {
        tapped.push_back(tapTile(kind));
        ASSERT_TRUE(tapped.back());
    }
    frames(2);
    // The first where a tap on an empty bench puts it.
    const Point first(tapped[0]->x(), tapped[0]->y());
    fresh();
    auto alone = tapTile(DRY_CELL);
    EXPECT_EQ(first.x, alone->x());
    EXPECT_EQ(first.y, alone->y());
    fresh();
    tapped.clear();
    for (const std::string& kind : {DRY_CELL, KIND + "ElecLampAndHolder", SWITCH})
        tapped.push_back(tapTile(kind));
    expectNothingCovered("three tiles");

    std::vector<Rectangle> loose;
    for (int i = 0; i < 3; ++i) {
        auto shell = tapTile(WIRE);
        ASSERT_TRUE(shell);
        expectInReach(shell, "wire " + std::to_string(i));
        auto& w = dynamic_cast<ElecWire&>(*shell->component());
        for (const auto& end : {w.h1_mc, w.h2_mc}) {
            EXPECT_TRUE(end->bindinger.lock()->friendPostersArr.empty());
            loose.push_back(onStage(*end));
        }
    }
    std::vector<Rectangle> near = loose;
    for (const auto& shell : tapped)
        for (const Mark& mark : marksOf(shell))
            if (mark.name != "read-out") near.push_back(mark.at);
    for (size_t i = 0; i < loose.size(); ++i)
        for (size_t j = 0; j < near.size(); ++j) {
            if (i == j || (j < loose.size() && j / 2 == i / 2)) continue; // itself, its own wire's other end
            Rectangle reach = loose[i];
            reach.inflate(BodyView::POST_REACH - 1e-6, BodyView::POST_REACH - 1e-6);
            EXPECT_FALSE(reach.intersects(near[j])) << "loose end " << i << " beside " << j;
        }

    // Two bulbs, a holder and two meters: none on a post of another.
    fresh();
    for (const std::string& kind : {LAMP, LAMP, HOLDER, AMMETER, VOLTMETER})
        ASSERT_TRUE(tapTile(kind));
    expectNothingCovered("two bulbs, a holder and two meters");
}

// Dropped from the toolbox or moved by the finger onto a wired lamp, meter or
// switch, an apparatus comes to rest the shortest way clear of its posts, the
// wire clips on them and its read-outs, and of a loose wire's ends; what it
// was put on stays. A lamp dropped onto an empty holder still goes into it.
TEST_F(BenchPlacementTest, AnApparatusPutOnAWiredOneComesToRestBesideIt) {
    struct Target {
        std::string kind;
        const char* post0;
        const char* post1;
    };
    const Target targets[] = {{LAMP, "lightPoster0", "lightPoster1"},
                              {VOLTMETER, "bposter0", "bposter1"},
                              {SWITCH, "bposter0", "bposter1"}};
    for (const Target& t : targets)
        for (const std::string& kind : {AMMETER, SWITCH})
            for (const bool dragged : {false, true}) {
                const std::string what = kind.substr(kind.find("::") + 2) +
                                         (dragged ? " moved" : " dropped") + " onto " +
                                         t.kind.substr(t.kind.find("::") + 2);
                SCOPED_TRACE(what);
                fresh();
                auto cell = add(CELL, 400, 700);
                auto target = add(t.kind, 1000, 700);
                wire(cell, "bposter0", target, t.post0);
                wire(cell, "bposter1", target, t.post1);
                // And a wire bound to nothing lying just above it.
                auto loose = add(WIRE, 1000, 300);
                loose->setY(loose->y() + onStage(*target).y - 40 - onStage(*loose).bottom());
                const Point targetAt(target->x(), target->y());
                const Point onTarget = middle(onStage(*target));
                EquipmentShellPtr put;
                if (dragged) {
                    put = add(kind, 1000, 1100);
                    drag(put, onTarget.x, onTarget.y);
                } else {
                    put = add(kind, onTarget.x, onTarget.y);
                }
                frames(2);
                expectNothingCovered(what);
                EXPECT_EQ(target->x(), targetAt.x);
                EXPECT_EQ(target->y(), targetAt.y);
                // The shortest way: no farther than beside what it was put on.
                const Rectangle l = onStage(*target), p = onStage(*put);
                EXPECT_LT(std::hypot(middle(p).x - onTarget.x, middle(p).y - onTarget.y),
                          std::hypot(l.width + p.width, l.height + p.height))
                    << what;
            }

    fresh();
    auto holder = add(HOLDER, 1000, 700);
    auto lamp = add(LAMP, 500, 1000);
    ASSERT_EQ(shells(), 2);
    drag(lamp, middle(onStage(*holder)).x, middle(onStage(*holder)).y - 40);
    EXPECT_EQ(shells(), 1) << "the lamp went into the holder";

    // Dropped from the toolbox onto an empty holder, it goes in as well; a
    // tapped tile's lamp that lands there by chance stays beside it.
    fresh();
    holder = add(HOLDER, 1024, AppStr::H / 2);
    EXPECT_FALSE(add(LAMP, middle(onStage(*holder)).x, middle(onStage(*holder)).y - 40));
    EXPECT_EQ(shells(), 1) << "the dropped lamp went into the holder";
    fresh();
    holder = add(HOLDER, 1024, AppStr::H / 2);
    ASSERT_TRUE(tapTile(LAMP));
    EXPECT_EQ(shells(), 2) << "the tapped lamp stays on the bench";
    expectNothingCovered("a lamp tapped onto a holder");
}

} // namespace benchreach
