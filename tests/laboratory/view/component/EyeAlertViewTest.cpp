/*
 * Checks the pop-up that lists on/off options: how its bubble and rows are laid out, where it is
 * placed and what a flipped switch sends. setData turns each entry of a collection into a row with
 * a label and a switch, and sizes the bubble to fit. show places the pop-up by that size, so the
 * data is set before it. Other tests build a single row and work its switch from code. Where drawn
 * sizes or looks matter, the object goes on the stage and frames pass before it is measured.
 */
#include "../../LabScreenKit.h"

#include "laboratory/view/component/EyeAlertView.h"
#include "laboratory/view/component/ZVLabelToggleSwitch.h"
#include "model/vo/EyeDataVO.h"
#include "ui/data/ListCollection.h"
#include "ui/display/Scale9Image.h"

namespace {

using laboratory::view::component::EyeAlertView;
using laboratory::view::component::ZVLabelToggleSwitch;

// A count of 0 gives a collection over an empty array, not a null one.
std::shared_ptr<ui::data::ListCollection> eyeRows(int count) {
    auto rows = platform::lang::Array::make();
    for (int i = 0; i < count; ++i)
        rows->push(platform::lang::Value(std::make_shared<model::vo::EyeDataVO>(
            "row " + std::to_string(i), "EYE_NOTE_" + std::to_string(i))));
    return std::make_shared<ui::data::ListCollection>(platform::lang::Value(rows));
}

class EyeAlertViewTest : public labscreentest::LabScreenFixture {};

TEST_F(EyeAlertViewTest, TheBubbleGrowsWithItsRowsEightyApart) {
    struct Case {
        int rows;
        double height;
    };
    // The height is 80 plus 80 for each row: 80 + 3 * 80 = 320, and 80 with no rows.
    for (const Case c : {Case{3, 320}, Case{0, 80}}) {
        auto view = std::make_shared<EyeAlertView>();
        // This is the size before any data; setData replaces it even when the collection is empty.
        EXPECT_EQ(view->bg->width(), 240);
        EXPECT_EQ(view->bg->height(), 400);
        view->setData(eyeRows(c.rows));
        EXPECT_EQ(view->bg->width(), 320);
        EXPECT_EQ(view->bg->height(), c.height);
        ASSERT_EQ(view->numChildren(), c.rows + 1);
        for (int i = 0; i < c.rows; ++i) {
            auto row = std::dynamic_pointer_cast<ZVLabelToggleSwitch>(view->getChildAt(i + 1));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->x(), 60);
            // The first row stands 50 down, so three rows are at 50, 130 and 210.
            EXPECT_EQ(row->y(), 50 + 80 * i);
            EXPECT_EQ(row->broadCastString, "EYE_NOTE_" + std::to_string(i));
            EXPECT_EQ(row->label->text().value_or(""), "row " + std::to_string(i));
            EXPECT_TRUE(row->isSelect());
        }
    }
}

TEST_F(EyeAlertViewTest, EveryTextKeepsOneSizeBesideItsSwitchInOneColumn) {
    // The configured options, in two languages at once; the longer one once
    // drew smaller than the other and stood above its switch.
    auto rows = platform::lang::Array::make();
    for (const char* text :
         {"\u58f0\u97f3 Sound", "\u9ed1\u677f Blackboard", "\u663e\u793a\u7535\u8def\u56fe Circuit diagram"})
        rows->push(platform::lang::Value(std::make_shared<model::vo::EyeDataVO>(text, "EYE_NOTE")));
    auto view = std::make_shared<EyeAlertView>();
    view->setData(std::make_shared<ui::data::ListCollection>(platform::lang::Value(rows)));
    under->addChild(view);
    frames(2);
    // Below 0 means not measured yet: the first row sets both values and the later ones are held
    // against them.
    double column = -1, textHeight = -1;
    for (int i = 1; i < view->numChildren(); ++i) {
        auto row = std::dynamic_pointer_cast<ZVLabelToggleSwitch>(view->getChildAt(i));
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->label->text().value_or(""));
        // Both bounds are in the view's coordinates, so a label can be compared with its switch,
        // and one row's switch with another's.
        const auto text = row->label->getBounds(view.get());
        const auto knob = row->toggleSwitch->getBounds(view.get());
        // A long text must not be scaled down to fit; the height check below also rules out a
        // smaller font.
        EXPECT_EQ(row->label->scaleX(), 1);
        EXPECT_EQ(row->label->scaleY(), 1);
        if (textHeight < 0) textHeight = text.height;
        EXPECT_NEAR(text.height, textHeight, 0.5) << "one size for every option";
        EXPECT_GE(text.x, 0);
        EXPECT_LE(text.x + text.width + ZVLabelToggleSwitch::LABEL_GAP, knob.x + 0.5)
            << "clear of its switch";
        EXPECT_NEAR(text.y + text.height / 2, knob.y + knob.height / 2, 1) << "beside its switch";
        if (column < 0) column = knob.x;
        EXPECT_EQ(knob.x, column) << "the switches stand in one column";
        EXPECT_LE(knob.x + knob.width, view->bg->width() - EyeAlertView::RIGHT_MARGIN + 0.5)
            << "inside the bubble";
    }
    // The sum is the column's place when no text pushes it. Being past it shows that these texts
    // were long enough to put the rule to the test.
    EXPECT_GT(column, ZVLabelToggleSwitch::SWITCH_X + EyeAlertView::ROW_X)
        << "the long texts pushed the column";
}

TEST_F(EyeAlertViewTest, ASwitchThatIsOffLooksOff) {
    auto row = std::make_shared<ZVLabelToggleSwitch>();
    row->setText("Sound");
    under->addChild(row);
    frames(2);
    EXPECT_TRUE(row->toggleSwitch->looksOn());
    row->toggleSwitch->setIsSelected(false);
    // The look is read from what is drawn, so frames pass between the change of state and the
    // check.
    frames(30);
    EXPECT_FALSE(row->toggleSwitch->looksOn());
    row->toggleSwitch->setIsSelected(true);
    frames(30);
    EXPECT_TRUE(row->toggleSwitch->looksOn());
}

TEST_F(EyeAlertViewTest, ShowPutsTheBottomEdgeCentredOnThePoint) {
    auto view = std::make_shared<EyeAlertView>();
    view->setData(eyeRows(2));
    auto holder = std::make_shared<scene::display::Sprite>();
    view->show(holder, 1000, 1300);
    EXPECT_EQ(view->parent(), holder.get());
    // Two rows make the bubble 320 wide and 80 + 2 * 80 = 240 high, so the corner lands at (840,
    // 1060) and the bottom edge's middle at (1000, 1300).
    EXPECT_EQ(view->x(), 1000 - 160);
    EXPECT_EQ(view->y(), 1300 - 240);
}

TEST_F(EyeAlertViewTest, EachFlipSendsTheRowsNotificationWithTheNewStateAfterItsOwnChange) {
    auto notes = record({"EYE_NOTE_0"});
    auto row = std::make_shared<ZVLabelToggleSwitch>();
    row->broadCastString = "EYE_NOTE_0";
    int changes = 0;
    row->addEventListener("change", platform::lang::Function::make(1, [&](auto) {
                              ++changes;
                              // On the nth change, n - 1 notifications have gone out: none on the
                              // first, one on the second. The row's own listeners therefore run
                              // before its notification.
                              EXPECT_TRUE(notes->entries.size() == static_cast<size_t>(changes - 1));
                              return platform::lang::Value();
                          }));
    // The row starts on, so both calls are real changes, and setting the state from code notifies
    // just as a touch does.
    row->toggleSwitch->setIsSelected(false);
    row->toggleSwitch->setIsSelected(true);
    // Makes sure the listener ran, since the check on the order sits inside it.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(notes->entries, (std::vector<std::string>{"EYE_NOTE_0=false", "EYE_NOTE_0=true"}));
}

TEST_F(EyeAlertViewTest, ARowShowsItsLabelAndASkinnedSwitchOnTheStage) {
    auto row = std::make_shared<ZVLabelToggleSwitch>();
    row->setText("Blackboard");
    under->addChild(row);
    frames(2);
    // A lower bound, not a fixed place, because a long label may push the switch to the right.
    EXPECT_GE(row->toggleSwitch->x(), 130);
    EXPECT_EQ(row->toggleSwitch->y(), 12);
    EXPECT_FALSE(row->toggleSwitch->showLabels());
    EXPECT_GT(row->label->width(), 0);
    EXPECT_GT(row->toggleSwitch->width(), 0);
}

} // namespace
