// The laboratory screen whole, on the real atlases: its parts in place, the
// touches its bottom layer hears, and the blackboard's slide.
#include "../LabScreenKit.h"

#include "circuit/experimentalapparatus/ApparatusTestKit.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/CircuitDiagramView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "platform/geom/Rectangle.h"
#include "shell/base/BaseEquipment.h"

#include <algorithm>

namespace {

using laboratory::view::BodyView;

// Puts one BodyView into the kit's `under` layer and runs frames, so a test body starts with a
// laid-out screen and an empty bench. The solver is a member of the fixture while the screen keeps
// only its address, so the solver has to outlive whatever was handed it.
class BodyViewScreenTest : public labscreentest::LabScreenFixture {
  protected:
    BodyViewScreenTest() {
        addApparatusFont();
        screen = std::make_shared<BodyView>();
        // Set before a test places anything, because the bench hands its solver to an apparatus as
        // it is added.
        screen->setSolver(&solver);
        under->addChild(screen);
        frames();
    }
    // A destructor's body runs before the members go, so the apparatus leave the bench while
    // `solver` still exists.
    ~BodyViewScreenTest() override { screen->equipmentRemoveChildren(); }
    void tapAt(double x, double y) {
        press(x, y);
        release(x, y);
    }
    // Matches on the start of the entry, so text after the command name does not matter. Only
    // commands named in the call to record() can turn up here.
    size_t snapshotsIn(const labscreentest::Notes& notes) const {
        return std::count_if(notes.entries.begin(), notes.entries.end(), [](const std::string& entry) {
            return entry.starts_with(shell::AppStr::UNDO_RESTORE_COMMAND);
        });
    }

    apparatustest::RecordingSolver solver;
    std::shared_ptr<BodyView> screen;
};

// Index 0 is the back of the display list: the fully transparent backdrop lies beneath the bench,
// and the setting tool stands in front of the rest.
TEST_F(BodyViewScreenTest, PartsStandInOrderAndPlaceClippedToTheStage) {
    ASSERT_EQ(screen->numChildren(), 5);
    auto backdrop = std::dynamic_pointer_cast<scene::display::Quad>(screen->getChildAt(0));
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->width(), 2048);
    EXPECT_EQ(backdrop->height(), 1536);
    EXPECT_EQ(backdrop->alpha(), 0);
    EXPECT_EQ(screen->getChildAt(1), screen->equipmentContainer);
    EXPECT_EQ(screen->getChildAt(2), screen->circuitDiagramView);
    EXPECT_EQ(screen->circuitDiagramView->x(), 0);
    EXPECT_EQ(screen->circuitDiagramView->y(), 142);
    EXPECT_EQ(screen->getChildAt(3), screen->equipmentToolView);
    EXPECT_EQ(screen->equipmentToolView->x(), 1574);
    EXPECT_EQ(screen->equipmentToolView->y(), 0);
    EXPECT_DOUBLE_EQ(screen->equipmentToolView->height(), 1536);
    EXPECT_EQ(screen->getChildAt(4), screen->settingToolView);
    ASSERT_TRUE(screen->clipRect());
    EXPECT_TRUE(screen->clipRect()->equals(platform::geom::Rectangle(0, 0, 2048, 1536)));
}

TEST_F(BodyViewScreenTest, TheBottomLayerHandsOnlyBenchTouchesToTheBench) {
    // Recording begins before the cell is added, so the count of zero below covers its placing as
    // well as the three taps.
    auto notes = record({shell::AppStr::UNDO_RESTORE_COMMAND});
    auto cell = screen->addEquipmentShell("experimentalApparatus.Electricity::Battery");
    cell->setX(900);
    cell->setY(700);
    frames();
    tapAt(300, 1000); // empty bench: the backdrop
    tapAt(1800, 60);  // the toolbox
    // The point is taken in the board's own coordinates and converted, so the tap still lands on
    // the board if its place on the stage changes.
    const auto board = stagePoint(*screen->circuitDiagramView->currentCircuitDiagramBg, 40, 40);
    tapAt(board.x, board.y);
    // Proves the tap reached the board; a tap that hit nothing would also leave the count at zero.
    ASSERT_TRUE(screen->circuitDiagramView->isOpen);
    EXPECT_EQ(snapshotsIn(*notes), 0u);

    const auto b = cell->getBounds(driver->stage().get());
    press(b.x + b.width / 2, b.y + b.height / 2);
    // Checked between press and release: the grid has to close when the touch begins, not when it
    // ends.
    EXPECT_FALSE(screen->circuitDiagramView->isOpen) << "a touch beginning on the bench covers the grid";
    release(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(snapshotsIn(*notes), 1u);
}

// Open, the grid of diagrams ends left of the toolbox: all six columns in sight.
TEST_F(BodyViewScreenTest, TheOpenGridOfDiagramsEndsLeftOfTheToolbox) {
    auto& board = *screen->circuitDiagramView;
    const auto at = stagePoint(*board.currentCircuitDiagramBg, 40, 40);
    press(at.x, at.y);
    release(at.x, at.y);
    wait(0.6);
    ASSERT_TRUE(board.isOpen);
    auto& grid = *board.optionalCircuitDiagram;
    // The clip's right edge, not the grid's full width, marks how far the open grid is seen.
    const double openRight = grid.localToGlobal(platform::geom::Point(board.clipWidth(), 0)).x;
    const double toolboxLeft = screen->equipmentToolView->localToGlobal(platform::geom::Point(0, 0)).x;
    EXPECT_LE(openRight, toolboxLeft);
    const auto sixth = grid.getChildByName("circuit6vireldo")->getBounds(driver->stage().get());
    EXPECT_LE(sixth.right(), toolboxLeft);
    EXPECT_GE(sixth.right(), openRight - 1) << "the clip still shows the whole sixth column";
    const auto slate = board.currentCircuitDiagramBg->getBounds(driver->stage().get());
    const auto cells = grid.getBounds(driver->stage().get());
    EXPECT_GT(cells.x, slate.right()) << "beside the board, not on it";
}

// Despite the method's name, true brings the board into view, to y 142, and false slides it up
// until y is minus its height.
TEST_F(BodyViewScreenTest, TheBlackboardSlidesOutAndBackFromWhereItStands) {
    auto& board = *screen->circuitDiagramView;
    const double height = board.height();
    ASSERT_GT(height, 0);
    // Showing a board that is already shown must leave it at 142, the second time as well as the
    // first.
    for (int i = 0; i < 2; ++i) {
        screen->hideCircuitDiagramView(true);
        wait(0.3);
        EXPECT_EQ(board.y(), 142) << i;
    }

    screen->hideCircuitDiagramView(false);
    frames(6);
    const double midway = board.y();
    EXPECT_LT(midway, 142);
    EXPECT_GT(midway, -height);
    screen->hideCircuitDiagramView(true);
    frames();
    // A slide restarted from the hidden position would put the board above `midway` here.
    EXPECT_GT(board.y(), midway) << "turns back from where it stands";
    wait(0.3);
    EXPECT_EQ(board.y(), 142);

    screen->hideCircuitDiagramView(false);
    frames(6);
    EXPECT_GT(board.y(), -height) << "still on its way after 0.1 s";
    // With the six frames before it this makes about 0.3 s, so the slide has to take longer than
    // 0.1 s and be over by then.
    wait(0.2);
    EXPECT_DOUBLE_EQ(board.y(), -height);
}

} // namespace

// An apparatus dropped partly under the header bar or behind the blackboard
// would hide its readings: the drop moves it the shortest way into sight. With
// the blackboard slid away, its place is open bench.
TEST_F(BodyViewScreenTest, ADroppedApparatusComesOutFromUnderTheHeaderAndTheBlackboard) {
    const auto& bench = *screen->equipmentContainer;
    // Measured once, with the board in view, so the last case can still aim at that place after
    // the board has slid away.
    const auto boardRect = screen->circuitDiagramView->currentCircuitDiagramBg->getBounds(&bench);
    auto cell = screen->addEquipmentShell("experimentalApparatus.Electricity::Battery");
    frames();
    const auto size = cell->getBounds(&bench);
    struct Case {
        const char* name;
        bool boardInView;
        double x, y;       // where the apparatus's bounds are dropped
        double endX, endY; // where its bounds lie afterwards
    };
    const double header = shell::AppStr::HEADER_VIEW_HEIGHT;
    // The overlaps are small, so the shortest way out is plain: 30 over the right edge goes 30
    // right, 20 over the bottom goes 20 down. The corner case needs both corrections, 10 right and
    // down to the header's edge.
    const Case cases[] = {
        {"under the header", true, 900, 40, 900, header},
        {"near the board's right edge", true, boardRect.right() - 30, boardRect.y + 100, boardRect.right(),
         boardRect.y + 100},
        {"near the board's bottom", true, 100, boardRect.bottom() - 20, 100, boardRect.bottom()},
        {"under the header and the board", true, boardRect.right() - 10, 50, boardRect.right(), header},
        {"clear of both", true, 900, 600, 900, 600},
        {"where the board was", false, 100, boardRect.y + 50, 100, boardRect.y + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->hideCircuitDiagramView(c.boardInView);
        // Lets the slide end, so the drop meets the board either fully in place or fully gone.
        wait(0.3);
        // Dragged there from the middle of the bench by the finger.
        const auto here = cell->getBounds(&bench);
        // Shifts by a difference because the bounds need not begin at the cell's own x. With x at
        // 900 and bounds at 895, x becomes 1005 and the bounds begin at 1000.
        cell->setX(cell->x() + 1000 - here.x);
        cell->setY(cell->y() + 800 - here.y);
        const auto from = stagePoint(bench, 1000 + size.width / 2, 800 + size.height / 2);
        // Same offset from the bounds' corner as in `from`, so the finger's path carries that
        // corner from (1000, 800) to exactly (c.x, c.y).
        const auto to = stagePoint(bench, c.x + size.width / 2, c.y + size.height / 2);
        press(from.x, from.y);
        move((from.x + to.x) / 2, (from.y + to.y) / 2);
        move(to.x, to.y);
        release(to.x, to.y);
        // No wait comes after the release, so the correction has to be part of the drop itself.
        const auto after = cell->getBounds(&bench);
        EXPECT_NEAR(after.x, c.endX, 1e-6);
        EXPECT_NEAR(after.y, c.endY, 1e-6);
    }
}
