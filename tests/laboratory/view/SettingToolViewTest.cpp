/*
 * Drives the bar of laboratory tool buttons with simulated touches and checks where things stand,
 * which notifications go out and in what order. The fixture puts one bar on the stage and lets
 * frames pass before a test measures or taps it. Taps go to an object's middle, and the recorded
 * notifications are compared as whole lists, so an extra, lost or swapped one fails. The share and
 * eye menus get their data before they are opened. The share popup comes in through static hooks,
 * which the fixture clears when a test ends.
 */
#include "../LabScreenKit.h"

#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/component/ZVLabelToggleSwitch.h"
#include "model/vo/EyeDataVO.h"
#include "model/vo/ShareSettingVO.h"
#include "shell/base/BaseButton.h"
#include "ui/data/ListCollection.h"
#include "ui/display/Scale9Image.h"

namespace {

using laboratory::view::SettingToolView;
using ui::controls::ButtonPtr;

// Stands in for the accounts layer's share popup.
class SharePopupSpy : public laboratory::interfaces::ISharePopup {
  public:
    bool isOnDisplay() const override { return onDisplay; }
    void cameraButtonTriggered(const std::string& platform) override { log.push_back("camera " + platform); }
    // Nothing here puts the flag back, so once shown the popup counts as standing for the rest of
    // the test.
    void addToDisplayList() override {
        log.push_back("show");
        onDisplay = true;
    }
    bool onDisplay = false;
    std::vector<std::string> log;
};

// Builds the settings for a menu of count platforms. The three lists run in parallel: index i
// holds one platform's type, its normal skin and its pressed skin. count must be 0 to 5, since
// names has five entries.
model::vo::ShareSettingVO shareMenu(int count) {
    const char* names[] = {"qq", "qq_kongjia", "weibo", "weixin_friends", "weixing"};
    model::vo::ShareSettingVO vo;
    for (int i = 0; i < count; ++i) {
        vo.shareType.push_back(std::string("platform") + std::to_string(i));
        vo.shareDefaultSkinArray.push_back(std::string(names[i]) + "_icon_up(share)");
        vo.shareDownSkinArray.push_back(std::string(names[i]) + "_icon_down(share)");
    }
    return vo;
}

class SettingToolViewTest : public labscreentest::LabScreenFixture {
  protected:
    SettingToolViewTest() {
        addBenchBackground();
        bar = std::make_shared<SettingToolView>();
        under->addChild(bar);
        frames();
    }
    // The hooks are static and would outlive the test; empty ones keep a popup spy from reaching
    // the next.
    ~SettingToolViewTest() override { SettingToolView::installHooks({}); }
    void tapOn(const scene::display::DisplayObject& object) {
        // width() includes the object's scale, so it is divided out to get a point in the object's
        // own units: 50 wide at scale 0.5 gives 50 / 2 / 0.5 = 50, the middle of its own 100. The
        // scale must not be 0, so a folded share button can't be tapped this way.
        const auto p =
            stagePoint(object, object.width() / 2 / object.scaleX(), object.height() / 2 / object.scaleY());
        press(p.x, p.y);
        release(p.x, p.y);
    }
    std::shared_ptr<SettingToolView> bar;
};

TEST_F(SettingToolViewTest, TheButtonsStandAHundredApartCentredByTheSkinsWidths) {
    const ButtonPtr buttons[] = {bar->undoButton,  bar->restoreButton, bar->newButton,
                                 bar->notesButton, bar->deleteButton,  bar->localExperimentFileButton,
                                 bar->shareButton, bar->eyeButon};
    // The eye button, eighth in the list, is left out of the sum: it stands at the end of the row
    // without shifting it.
    double sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += buttons[i]->defaultSkin()->width();
    // With seven skins 100 wide, x0 = 1024 - (700 + 500) / 2 = 424, and the eighth button stands
    // at 424 + 700 = 1124.
    const double x0 = 1024 - (sum + 500) / 2;
    // Hidden before the places are read: the two buttons must keep their places and child order.
    bar->hideShareButton();
    bar->hideEyeButton();
    frames();
    for (int k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(buttons[k]->x(), x0 + 100 * k) << k;
        EXPECT_DOUBLE_EQ(buttons[k]->y(), 1536 - bar->undoButton->defaultSkin()->height() - 50) << k;
        EXPECT_EQ(bar->getChildAt(k), buttons[k]) << k;
    }
    EXPECT_FALSE(bar->shareButton->visible());
    EXPECT_FALSE(bar->eyeButon->visible());
    // The texture names run against their use: eye_down is the resting icon and eye_up the pressed
    // skin.
    EXPECT_EQ(textureOf(bar->eyeButon->defaultIcon()), atlas1("eye_down").get());
    EXPECT_EQ(textureOf(bar->eyeButon->downSkin()), atlas1("eye_up").get());
}

TEST_F(SettingToolViewTest, EachButtonSendsItsNotificationsInOrder) {
    // NEW_PROJECT_NOTIFICATION is recorded though no case expects it, so the new button's empty
    // list shows that its first tap starts nothing.
    auto notes =
        record({"UNDO_RESTORE_COMMAND", "send_analytics", "NOTES_BUTTON", "CLEAR_PROJECT_NOTIFICATION",
                "LOCAL_EXPERIMENT_FILE_BUTTON", "NEW_PROJECT_NOTIFICATION"});
    struct Case {
        ButtonPtr button;
        double volume;
        std::vector<std::string> sent;
    };
    const std::string analytics = "send_analytics command=btnclick_elec2 label=";
    // Delete runs at volume 1 and at 0 with the same result: silence must not hold back the
    // command. The last case leaves the shared VOLUME at 1.
    const Case cases[] = {
        {bar->undoButton, 1, {"UNDO_RESTORE_COMMAND/UNDO", analytics + "后退"}},
        {bar->restoreButton, 1, {"UNDO_RESTORE_COMMAND/RESTORE", analytics + "撤销"}},
        {bar->notesButton, 1, {"NOTES_BUTTON"}},
        {bar->deleteButton, 1, {"CLEAR_PROJECT_NOTIFICATION", analytics + "清空"}},
        {bar->deleteButton, 0, {"CLEAR_PROJECT_NOTIFICATION", analytics + "清空"}},
        {bar->localExperimentFileButton, 1, {"LOCAL_EXPERIMENT_FILE_BUTTON"}},
        {bar->newButton, 1, {}},
    };
    for (const auto& c : cases) {
        shell::AppStr::VOLUME = c.volume;
        notes->entries.clear();
        tapOn(*c.button);
        EXPECT_EQ(notes->entries, c.sent) << c.button->x();
    }
}

TEST_F(SettingToolViewTest, ADisabledUndoOrRedoSendsNothing) {
    auto notes = record({"UNDO_RESTORE_COMMAND"});
    // The first flag rules undo, the second restore. Both combinations are tried, so swapped or
    // ignored flags would show.
    bar->undoButtonAndRestoreButtonEnabled(false, true);
    frames();
    tapOn(*bar->undoButton);
    tapOn(*bar->restoreButton);
    EXPECT_EQ(notes->entries, (std::vector<std::string>{"UNDO_RESTORE_COMMAND/RESTORE"}));
    EXPECT_EQ(bar->undoButton->currentSkin(), bar->undoButton->disabledSkin());
    bar->undoButtonAndRestoreButtonEnabled(true, false);
    frames();
    notes->entries.clear();
    tapOn(*bar->undoButton);
    tapOn(*bar->restoreButton);
    EXPECT_EQ(notes->entries, (std::vector<std::string>{"UNDO_RESTORE_COMMAND/UNDO"}));
}

TEST_F(SettingToolViewTest, NewAsksForConfirmationWhichATouchElsewhereTakesAway) {
    auto notes = record({"NEW_PROJECT_NOTIFICATION", "send_analytics"});
    tapOn(*bar->newButton);
    auto confirm = bar->newAlertButton;
    ASSERT_NE(confirm, nullptr);
    ASSERT_EQ(confirm->parent(), bar.get());
    const auto skin = confirm->defaultSkin();
    // Centred over the new button, its bottom edge 10 above that button's top. With the button at
    // x 600 and 100 wide, a confirmation 160 wide stands at 600 + 50 - 80 = 570.
    EXPECT_DOUBLE_EQ(confirm->x(),
                     bar->newButton->x() + bar->newButton->defaultSkin()->width() / 2 - skin->width() / 2);
    EXPECT_DOUBLE_EQ(confirm->y(), bar->newButton->y() - skin->height() - 10);
    EXPECT_EQ(confirm->label().value_or(""), bar->getLocaleString("new"));
    EXPECT_FALSE(bar->getLocaleString("new").empty());
    // Pressing "new" again keeps it, on top.
    bar->addChild(std::make_shared<scene::display::Sprite>());
    // The sprite just added lies over the confirmation, so this tap has to move it back to the end
    // of the child list.
    tapOn(*bar->newButton);
    EXPECT_EQ(bar->getChildAt(bar->numChildren() - 1), confirm);
    // A touch elsewhere takes it away without a new experiment.
    press(300, 300);
    release(300, 300);
    EXPECT_EQ(confirm->parent(), nullptr);
    EXPECT_TRUE(notes->entries.empty());
    // Confirmed: the same button serves again.
    tapOn(*bar->newButton);
    // Leaving the bar doesn't end the confirmation's life: the bar keeps it and adds the same
    // object again.
    ASSERT_EQ(bar->newAlertButton, confirm);
    frames();
    tapOn(*confirm);
    EXPECT_EQ(notes->entries, (std::vector<std::string>{"NEW_PROJECT_NOTIFICATION",
                                                        "send_analytics command=btnclick_elec2 label=新建"}));
    EXPECT_EQ(confirm->parent(), nullptr);
}

TEST_F(SettingToolViewTest, TheShareMenuFansOutFromOnePointAndFoldsBack) {
    // One and five lie on either side of the change at four buttons, and a single button also has
    // a closed place of its own.
    for (int count : {1, 5}) {
        auto menuBar = std::make_shared<SettingToolView>();
        menuBar->set_ShareSettingVO(shareMenu(count));
        menuBar->init_shareView();
        ASSERT_EQ(menuBar->locArr.size(), static_cast<size_t>(count));
        auto first = menuBar->locArr[0]->get("obj").asNative<shell::base::BaseButton>();
        const double w = first->defaultSkin()->width();
        const double a = count < 4 ? 20 : -100;
        // While folded, all the buttons share one point: x 30 for a single one, otherwise w + 190,
        // so 290 for skins 100 wide.
        const double closedX = count == 1 ? 30 : w + 190;
        // A gap of 20 follows each button but the last: five of 100 give 5 * 120 - 20 = 580.
        EXPECT_DOUBLE_EQ(menuBar->shareViewWidth, count * (w + 20) - 20);
        EXPECT_FALSE(menuBar->shareView->visible());
        for (int i = 0; i < count; ++i) {
            auto button = menuBar->locArr[i]->get("obj").asNative<shell::base::BaseButton>();
            EXPECT_EQ(button->name(), "platform" + std::to_string(i));
            EXPECT_DOUBLE_EQ(button->x(), closedX);
            EXPECT_DOUBLE_EQ(button->y(), 100);
            EXPECT_EQ(button->scaleX(), 0);
            auto to = menuBar->locArr[i]->get("to").asObject();
            // With w = 100, five buttons open at x -100, 20, 140, 260 and 380; a single one opens
            // at 20.
            EXPECT_DOUBLE_EQ(to->get("x").toNumber(), i * (w + 20) + a);
            EXPECT_DOUBLE_EQ(to->get("y").toNumber(), -100);
        }
        under->addChild(menuBar);
        menuBar->showTween(true);
        EXPECT_TRUE(menuBar->shareView->visible());
        wait(0.2);
        EXPECT_DOUBLE_EQ(first->x(), a);
        EXPECT_DOUBLE_EQ(first->y(), -100);
        EXPECT_DOUBLE_EQ(first->scaleX(), 1);
        menuBar->showTween(false);
        // Folding has just begun: the view must stay visible until the buttons are back at their
        // point.
        EXPECT_TRUE(menuBar->shareView->visible());
        wait(0.2);
        EXPECT_FALSE(menuBar->shareView->visible());
        EXPECT_DOUBLE_EQ(first->x(), closedX);
        menuBar->removeFromParent();
    }
}

TEST_F(SettingToolViewTest, AnEmptyShareMenuOpensAndClosesAtOnce) {
    bar->set_ShareSettingVO(shareMenu(0));
    bar->init_shareView();
    // With no buttons the formula still takes off the last gap: 0 * (w + 20) - 20.
    EXPECT_DOUBLE_EQ(bar->shareViewWidth, -20);
    bar->showTween(true);
    EXPECT_TRUE(bar->shareView->visible());
    bool folded = false;
    // There is no button to move and so nothing to wait for: the view is hidden and the callback
    // run before showTween returns.
    bar->showTween(false, [&] { folded = true; });
    EXPECT_FALSE(bar->shareView->visible());
    EXPECT_TRUE(folded);
}

TEST_F(SettingToolViewTest, TheShareButtonTogglesTheMenuAndAChoiceOpensThePopupOnceFolded) {
    auto popup = std::make_shared<SharePopupSpy>();
    // The factory hands out the same spy each time, so its log and its onDisplay flag carry over
    // from one choice to the next.
    SettingToolView::installHooks({.sharePopupFactory = [popup] { return popup; }});
    auto notes = record({"send_analytics"});
    bar->set_ShareSettingVO(shareMenu(3));
    bar->init_shareView();
    tapOn(*bar->shareButton);
    // cmdIsShow changes with the tap itself, before the movement ends. The waits let the buttons
    // reach full size before one is tapped.
    EXPECT_TRUE(bar->cmdIsShow);
    EXPECT_EQ(notes->entries, (std::vector<std::string>{"send_analytics command=btnclick_elec2 label=分享"}));
    wait(0.3);
    tapOn(*bar->shareButton);
    EXPECT_FALSE(bar->cmdIsShow);
    wait(0.3);
    EXPECT_FALSE(bar->shareView->visible());

    tapOn(*bar->shareButton);
    wait(0.3);
    auto choice = bar->locArr[1]->get("obj").asNative<shell::base::BaseButton>();
    tapOn(*choice);
    EXPECT_FALSE(bar->cmdIsShow);
    // The choice closes the menu at once, but the popup must hear nothing until the fold is done.
    EXPECT_TRUE(popup->log.empty());
    wait(0.3);
    EXPECT_EQ(popup->log, (std::vector<std::string>{"camera platform1", "show"}));
    // While the popup stands no new picture is taken.
    tapOn(*bar->shareButton);
    wait(0.3);
    tapOn(*choice);
    wait(0.3);
    // The spy now reports that it is on display, so the second choice adds "show" without another
    // "camera" entry.
    EXPECT_EQ(popup->log, (std::vector<std::string>{"camera platform1", "show", "show"}));
    // A touch ending anywhere else closes an open menu.
    tapOn(*bar->shareButton);
    // Without an open menu here, the last check would pass for nothing.
    ASSERT_TRUE(bar->cmdIsShow);
    press(300, 300);
    release(300, 300);
    EXPECT_FALSE(bar->cmdIsShow);
}

TEST_F(SettingToolViewTest, TheEyeShowsTheTogglesUntilATouchEndsOutsideThem) {
    auto rows = platform::lang::Array::make();
    rows->push(platform::lang::Value(std::make_shared<model::vo::EyeDataVO>("Blackboard", "EYE_ROW")));
    bar->setEyeDataProvider(std::make_shared<ui::data::ListCollection>(platform::lang::Value(rows)));
    auto notes = record({"EYE_ROW"});
    tapOn(*bar->eyeButon);
    auto pop = bar->eyeAlertView;
    ASSERT_EQ(pop->parent(), bar.get());
    // The bubble is as wide as its longest text needs.
    EXPECT_DOUBLE_EQ(pop->x(), bar->eyeButon->x() + bar->eyeButon->width() / 2 - pop->bg->width() / 2);
    // One row makes the bubble 80 + 80 = 160 high, so its bottom edge meets the top of the eye
    // button.
    EXPECT_DOUBLE_EQ(pop->y(), bar->eyeButon->y() - 160);
    frames(2);
    // Touches inside the pop-up (its bubble, its switch) keep it open.
    tapOn(*pop->bg);
    auto row =
        std::dynamic_pointer_cast<laboratory::view::component::ZVLabelToggleSwitch>(pop->getChildAt(1));
    ASSERT_NE(row, nullptr);
    tapOn(*row->toggleSwitch);
    EXPECT_EQ(pop->parent(), bar.get());
    // Rows start switched on, so the first tap reports false.
    EXPECT_EQ(notes->entries, (std::vector<std::string>{"EYE_ROW=false"}));
    // The eye button counts as inside too: a second tap on it doesn't close the pop-up.
    tapOn(*bar->eyeButon);
    EXPECT_EQ(pop->parent(), bar.get());
    press(300, 300);
    release(300, 300);
    EXPECT_EQ(pop->parent(), nullptr);
}

} // namespace
