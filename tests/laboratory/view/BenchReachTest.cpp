// Every apparatus and every free wire end comes to rest where a finger reaches
// all its posts: inside the window, below the header bar, clear of the tool
// bar and, while each is shown, of the toolbox and the blackboard. After a
// drop from the toolbox, a move on the bench, a smaller window, the blackboard
// or the toolbox shown and an experiment opened; only the student's own
// actions are steps of the history.
#include "BenchReachKit.h"

namespace benchreach {

using BenchReachTest = BenchReachFixture;

TEST_F(BenchReachTest, DroppedFromTheToolboxEveryPostComesToRestInReach) {
    for (const std::string& kind : {CELL, LAMP, SWITCH, VOLTMETER}) {
        for (const Place& p : places()) {
            const std::string what = kind.substr(kind.find("::") + 2) + " " + p.name;
            fresh();
            const uint32_t before = steps();
            auto shell = add(kind, p.x, p.y);
            frames(2);
            expectInReach(shell, what);
            EXPECT_EQ(steps(), before + 1) << what << ": the drop is one step";
        }
    }
}

TEST_F(BenchReachTest, MovedByTheFingerEveryPostComesToRestInReach) {
    std::vector<Place> targets = places();
    // Let go over the toolbox itself.
    targets.push_back({"over the toolbox", 1800, 500});
    for (const std::string& kind : {CELL, VOLTMETER}) {
        for (const Place& p : targets) {
            const std::string what = kind.substr(kind.find("::") + 2) + " " + p.name;
            fresh();
            auto shell = add(kind, 1000, 700);
            const uint32_t before = steps();
            const double x = shell->x();
            drag(shell, p.x, p.y);
            frames(2);
            EXPECT_NE(shell->x(), x) << what << ": the finger moved it";
            expectInReach(shell, what);
            EXPECT_EQ(steps(), before + 1) << what << ": the move is one step";
        }
    }
}

TEST_F(BenchReachTest, AWireEndLetGoComesToRestInReachBoundToNothing) {
    std::vector<Place> targets = places();
    targets.push_back({"over the toolbox", 1800, 500});
    for (const Place& p : targets) {
        SCOPED_TRACE(p.name);
        fresh();
        auto shell = add(WIRE, 1000, 700);
        auto& wire = dynamic_cast<ElecWire&>(*shell->component());
        const Point from = middle(onStage(*wire.h2_mc));
        press(from.x, from.y);
        move(p.x, p.y);
        release(p.x, p.y);
        frames(2);
        EXPECT_EQ(wire.h2_mc->isNearToBinding, false);
        expectInReach(shell, p.name);
    }
}

// An end let go over the toolbox lands at its edge and binds from there: to a
// post that the place it was let go lies too far from, but where it lands,
// near.
TEST_F(BenchReachTest, AWireEndLetGoOverTheToolboxBindsWhereItLands) {
    fresh();
    auto cell = add(CELL, 1600, 600); // comes to rest flush with the toolbox
    auto shell = add(WIRE, 1000, 800);
    auto& wire = dynamic_cast<ElecWire&>(*shell->component());
    auto& apparatus = dynamic_cast<BASEElectricity&>(*cell->component());
    const auto& sprite = *apparatus.posterMember("bposter1").sprite;
    const Point post = sprite.parent()->localToGlobal(Point(sprite.x(), sprite.y()));
    const double toolboxLeft = onStage(*screen->equipmentToolView).x;
    const Point letGo(std::max(post.x + 110, toolboxLeft + 20), post.y);
    ASSERT_GT(letGo.x - post.x, 100) << "too far to bind where it is let go";

    const Point from = middle(onStage(*wire.h2_mc));
    press(from.x, from.y);
    move(letGo.x, letGo.y);
    release(letGo.x, letGo.y);
    EXPECT_EQ(wire.h2_mc->isNearToBinding, true);
    const auto& partners = wire.h2_mc->bindinger.lock()->friendPostersArr;
    ASSERT_EQ(partners.size(), 1u);
    EXPECT_EQ(partners[0]->name, "bposter1");
    const Point end = wire.localToGlobal(Point(wire.h2_mc->x(), wire.h2_mc->y()));
    EXPECT_NEAR(end.x, post.x, 1e-6);
    EXPECT_NEAR(end.y, post.y, 1e-6);
}

// A smaller window leaves nothing below its new bottom edge, under the tool
// bar that stands there or the toolbox that reaches down to it; no step of
// the history is recorded for it. From 1920 x 1080 to 1024 x 600 at once, and
// as a window manager may pass the sizes on, the height first.
TEST_F(BenchReachTest, AWindowMadeSmallerLeavesEveryPostInReachAndRecordsNothing) {
    struct Size {
        int width, height;
    };
    const std::vector<std::vector<Size>> paths = {{{1024, 600}}, {{1920, 600}, {1024, 600}, {1024, 768}}};
    for (const auto& path : paths) {
        fresh();
        window(1920, 1080);
        const double H = AppStr::H;
        std::vector<EquipmentShellPtr> shells;
        for (const Place& p : std::vector<Place>{{"bottom left", 150, H - 120},
                                                 {"bottom right", 1400, H - 200},
                                                 {"right", 1450, 700},
                                                 {"middle", 900, 800},
                                                 {"beside the tool bar", 300, H - 60}}) {
            shells.push_back(add(VOLTMETER, p.x, p.y));
            shells.push_back(add(CELL, p.x, p.y - 250));
        }
        shells.push_back(add(WIRE, 800, H - 150));
        for (const auto& shell : shells)
            expectInReach(shell, "at 1920 x 1080");
        const auto before = history();
        std::string what = "1920 x 1080";
        for (const Size s : path) {
            what += " to " + std::to_string(s.width) + " x " + std::to_string(s.height);
            window(s.width, s.height);
            for (size_t i = 0; i < shells.size(); ++i)
                expectInReach(shells[i], what + " #" + std::to_string(i));
        }
        EXPECT_EQ(history(), before) << what;
    }
}

// The finger's apparatus is its own while it holds it: a window made smaller
// meanwhile moves everything else, and the apparatus only once let go.
TEST_F(BenchReachTest, AnApparatusHeldWhileTheWindowShrinksComesIntoReachOnceLetGo) {
    fresh();
    auto held = add(CELL, 1000, 1000);
    auto other = add(CELL, 400, 1000);
    const Point from = middle(onStage(*held));
    press(from.x, from.y);
    move(from.x + 10, from.y + 20);
    const double x = held->x(), y = held->y();
    window(1920, 600);
    EXPECT_EQ(held->x(), x);
    EXPECT_EQ(held->y(), y);
    expectInReach(other, "the other");
    release(from.x + 10, from.y + 20);
    expectInReach(held, "let go");
}

// Where the blackboard or the toolbox stood while slid away is bench; shown
// again, each finds nothing under it. An experiment saved with apparatus there
// opens with the blackboard in view and every post clear of it.
TEST_F(BenchReachTest, WhatLayWhereTheBlackboardOrTheToolboxComesBackStepsOutOfItsWay) {
    auto& toolbox = *screen->equipmentToolView;
    const auto boardAt = middle(onStage(*screen->circuitDiagramView->currentCircuitDiagramBg));
    const auto toolboxAt = middle(onStage(toolbox));
    struct Case {
        const char* name;
        std::function<void(bool)> show;
        Point at;
    };
    const Case cases[] = {
        {"the blackboard",
         [&](bool shown) { facade->sendNotification(AppStr::LOGO_BUTTON_TRIGGERED, Value(shown)); }, boardAt},
        {"the toolbox",
         [&](bool shown) {
             if (shown)
                 toolbox.showToolScrollContainer();
             else
                 toolbox.toggleHideButton();
         },
         toolboxAt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.show(false);
        wait(0.5);
        auto cell = add(CELL, c.at.x, c.at.y);
        auto wireShell = add(WIRE, c.at.x - 100, c.at.y + 100);
        auto& wire = dynamic_cast<ElecWire&>(*wireShell->component());
        const Point over = wire.globalToLocal(c.at);
        wire.h2_mc->setX(over.x);
        wire.h2_mc->setY(over.y);
        EXPECT_TRUE(onStage(*cell).contains(c.at.x, c.at.y)) << "open bench while it is away";
        const auto before = history();
        c.show(true);
        wait(0.5);
        expectInReach(cell, "the cell");
        expectInReach(wireShell, "the wire");
        EXPECT_EQ(history(), before) << "no step of the student's";
    }

    // Saved with the blackboard away, opened with it in view.
    fresh();
    facade->sendNotification(AppStr::LOGO_BUTTON_TRIGGERED, Value(false));
    wait(0.5);
    add(VOLTMETER, boardAt.x, boardAt.y);
    add(CELL, boardAt.x - 150, boardAt.y - 100);
    const auto saved = screen->getEquipmentShellDataArray();
    fresh();
    facade->sendNotification(AppStr::LOGO_BUTTON_TRIGGERED, Value(true));
    wait(0.5);
    const auto before = history();
    facade->sendNotification(AppStr::UPDATE_EQUIPMENT_CONTAINER_NOTIFICATION, Value(saved));
    frames(2);
    ASSERT_EQ(shells(), 2);
    for (int i = 0; i < shells(); ++i)
        expectInReach(std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(i)),
                      "opened #" + std::to_string(i));
    EXPECT_EQ(history(), before);
}

} // namespace benchreach
