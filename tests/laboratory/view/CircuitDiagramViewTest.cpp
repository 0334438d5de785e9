/*
 * Drives the diagram chooser through touches on the stage and reads the result from its public
 * parts. A tap on the board or its picture flips isOpen at once, while the clip that uncovers the
 * grid follows by a tween, so the tests wait half a second before touching a cell. Choosing a cell
 * sets the number, the large picture and the mark together and closes the grid. The fixture also
 * records the analytics notes, which show which touches are reported.
 */
#include "../LabScreenKit.h"

#include "laboratory/view/CircuitDiagramView.h"
#include "scene/text/TextField.h"
#include "shell/base/BaseScale9Image.h"

namespace {

using laboratory::view::CircuitDiagramView;

class CircuitDiagramViewTest : public labscreentest::LabScreenFixture {
  protected:
    // Recording starts before any touch, so a test that wants only its later notes clears the
    // entries first.
    CircuitDiagramViewTest() {
        addBenchBackground();
        view = std::make_shared<CircuitDiagramView>();
        view->setY(142);
        under->addChild(view);
        notes = record({"send_analytics"});
        frames();
    }
    void tapAt(const platform::geom::Point& p) {
        press(p.x, p.y);
        release(p.x, p.y);
    }
    void tapBoard() { tapAt(stagePoint(*view->currentCircuitDiagramBg, 40, 40)); }
    // Finds a cell's parts by name: "circuit3" is the picture and "circuit3vireldo" the frame
    // around it.
    scene::display::DisplayObjectPtr grid(const std::string& name) {
        return view->optionalCircuitDiagram->getChildByName(name);
    }
    std::shared_ptr<CircuitDiagramView> view;
    std::shared_ptr<labscreentest::Notes> notes;
};

TEST_F(CircuitDiagramViewTest, TheGridHoldsEveryDiagramInRowsOfSixAndEndsWithAnEmptyFrame) {
    // Eight diagrams: eight frames each with its picture, the ninth frame empty, and the mark.
    ASSERT_EQ(view->optionalCircuitDiagram->numChildren(), 1 + 8 * 2 + 1);
    // Counting from 0, six cells go in a row: diagram 8 is index 7, so column 1 and row 1, at
    // (200, 130). The empty ninth frame follows at (400, 130).
    for (int k = 1; k <= 8; ++k) {
        auto frame = grid("circuit" + std::to_string(k) + "vireldo");
        auto picture = grid("circuit" + std::to_string(k));
        ASSERT_TRUE(frame && picture) << k;
        EXPECT_EQ(frame->x(), 200 * ((k - 1) % 6));
        EXPECT_EQ(frame->y(), 130 * ((k - 1) / 6));
        EXPECT_EQ(picture->x(), frame->x() + 4);
        EXPECT_EQ(picture->width(), 172);
        EXPECT_EQ(picture->height(), 102);
    }
    // The empty frame lies last but one, under the mark of the chosen cell.
    auto last = view->optionalCircuitDiagram->getChildAt(view->optionalCircuitDiagram->numChildren() - 2);
    EXPECT_EQ(last->name(), "");
    EXPECT_EQ(last->x(), 400);
    EXPECT_EQ(last->y(), 130);
    EXPECT_EQ(view->optionalCircuitDiagram->x(), view->currentCircuitDiagramBg->width() + 20);
    EXPECT_EQ(view->clipWidth(), 0);
    EXPECT_EQ(view->optionalCircuitDiagram->clipRect()->height, 240);
    EXPECT_EQ(view->te->text(), "1");
}

TEST_F(CircuitDiagramViewTest, ATapOnTheBoardOrItsPictureTogglesTheGridAndTheTweenFollows) {
    tapBoard();
    EXPECT_TRUE(view->isOpen);
    wait(0.5);
    EXPECT_EQ(view->clipWidth(), 1180);
    tapAt(stagePoint(*view->currentCircuitDiagram, 10, 10));
    EXPECT_FALSE(view->isOpen);
    wait(0.5);
    EXPECT_EQ(view->clipWidth(), 0);
    // One note for each tap, the closing one included.
    EXPECT_EQ(notes->entries,
              (std::vector<std::string>(2, "send_analytics command=btnclick_elec3 label=黑板")));
}

TEST_F(CircuitDiagramViewTest, ChoosingADiagramShowsItMarksItsCellAndClosesTheGrid) {
    const auto texture8 = shell::manager::RManager::getInstance().getTexture("commonAtlas", "circuit_big8");
    struct Case {
        const char* what;
        double x, y; // in the touched object's coordinates
        const char* name;
    };
    // The picture itself, and the frame's border outside the picture: both choose diagram 8.
    for (const Case c :
         {Case{"picture", 50, 50, "circuit8"}, Case{"frame border", 2, 2, "circuit8vireldo"}}) {
        // Number and mark are put back by hand, or the second case would find them already at
        // diagram 8 from the first.
        view->te->setText("1");
        view->ocdbgborder->setX(0);
        view->ocdbgborder->setY(0);
        tapBoard();
        wait(0.5);
        // Opening the grid has left a note of its own; dropping it leaves only the one for the
        // choice.
        notes->entries.clear();
        tapAt(stagePoint(*grid(c.name), c.x, c.y));
        EXPECT_EQ(view->te->text(), "8") << c.what;
        EXPECT_EQ(view->currentCircuitDiagram->texture(), texture8) << c.what;
        EXPECT_EQ(view->ocdbgborder->x(), 200) << c.what;
        EXPECT_EQ(view->ocdbgborder->y(), 130) << c.what;
        EXPECT_FALSE(view->isOpen) << c.what;
        EXPECT_EQ(notes->entries,
                  (std::vector<std::string>{"send_analytics command=btnclick_elec3 label=电路图"}))
            << c.what;
        // Lets the closing tween end before the next case opens the grid again.
        wait(0.5);
    }
    // The number stays 30 units inside the board's bottom right corner.
    const auto bounds = view->te->textBounds();
    EXPECT_DOUBLE_EQ(view->te->x() + bounds.width + 30, view->currentCircuitDiagramBg->width());
    EXPECT_DOUBLE_EQ(view->te->y() + bounds.height + 30, view->currentCircuitDiagramBg->height());
}

TEST_F(CircuitDiagramViewTest, ATouchBeginningOnTheBenchClosesTheGridOneEndingThereDoesNothing) {
    tapBoard();
    ASSERT_TRUE(view->isOpen);
    notes->entries.clear();
    press(1200, 1200);
    // Checked between press and release, as the beginning of the touch is what closes the grid;
    // the release must not open it again, and nothing is reported.
    EXPECT_FALSE(view->isOpen);
    release(1200, 1200);
    EXPECT_FALSE(view->isOpen);
    EXPECT_TRUE(notes->entries.empty());
}

} // namespace

// The mark is a ring over the chosen cell: under the frames it would be hidden
// by them. It lets touches through, so the chosen cell can be chosen again.
TEST_F(CircuitDiagramViewTest, TheMarkLiesOverTheChosenCellAndLetsTouchesThrough) {
    auto& cells = *view->optionalCircuitDiagram;
    // The last child is drawn on top.
    EXPECT_EQ(cells.getChildIndex(view->ocdbgborder.get()), cells.numChildren() - 1);
    EXPECT_FALSE(view->ocdbgborder->touchable());
    // In the second round the mark already lies on cell 3, so the tap has to pass through it to
    // reach the picture.
    for (int round = 0; round < 2; ++round) {
        tapBoard();
        wait(0.5);
        tapAt(stagePoint(*grid("circuit3"), 60, 60));
        EXPECT_EQ(view->te->text(), "3") << round;
        EXPECT_EQ(view->ocdbgborder->x(), grid("circuit3vireldo")->x()) << round;
        EXPECT_FALSE(view->isOpen) << round;
        wait(0.5);
    }
}
