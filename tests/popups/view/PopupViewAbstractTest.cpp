// The popup base: geometry on the logical stage, the title band's buttons and
// their modes, opening and closing on the top layer.
#include "../PopupsTestKit.h"

#include "popups/view/PopupViewAbstract.h"
#include "scene/events/ResizeEvent.h"
#include "scene/text/TextField.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BasePanelScreen.h"

#include <gmock/gmock.h>

using popups::view::PopupViewAbstract;

namespace {

using PopupTest = popupstest::PopupsFixture;

// Opens with a title and both buttons, as the save popup does.
class TitledPopup : public PopupViewAbstract {
  public:
    // Null unless a test sets it, so the tests that do not care about knockDoor need no list. The
    // list belongs to the test, and the popup only points to it.
    std::vector<std::string>* log = nullptr;
    void knockDoor(const platform::lang::Value&) override {
        if (log) log->push_back("knockDoor");
    }

  protected:
    // The tests read the title straight after create, so this has run by then. A base constructor
    // could not reach this override, which is why the labels are set here.
    void initialize() override {
        PopupViewAbstract::initialize();
        setTitleTextFieldText("Save");
        setLeftButtonLabel("Back");
        setRightButtonLabel("Close");
    }
};

TEST_F(PopupTest, TheDefaultPopupStandsCentredOnA1536HighStage) {
    auto popup = PopupViewAbstract::create<TitledPopup>();
    EXPECT_EQ(popup->bgW, 1080);
    // 0.751953125 of the 1536 stage is 1155 for the body, and the title band adds 111, which makes
    // 1266.
    EXPECT_EQ(popup->bgH, 1266);
    EXPECT_EQ(popup->titleBgHeight, 111);
    EXPECT_EQ(popup->backgroundSkin()->height(), 1155);
    EXPECT_EQ(popup->bodyScrollContainer->x(), 20);
    EXPECT_EQ(popup->bodyScrollContainer->y(), 111 + 28.5);
    // The body is inset by 20 on both sides: 1080 - 40 = 1040.
    EXPECT_EQ(popup->bodyScrollContainer->width(), 1040);
    EXPECT_EQ(popup->titleTextField->text(), "Save");
    // The title's middle lies 7 below the middle of the band, which is at 111 / 2 = 55.5.
    EXPECT_DOUBLE_EQ(popup->titleTextField->y(), 55.5 - popup->titleTextField->height() / 2 + 7);
    const auto* clip = popup->contentDisplayObjectContainer->clipRect();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->x, 15);
    EXPECT_EQ(clip->y, 0);
    EXPECT_EQ(clip->width, 1049);
    EXPECT_EQ(clip->height, 1266);

    popup->addToDisplayList();
    // Centred on the 2048 x 1536 stage: (2048 - 1080) / 2 = 484 and (1536 - 1266) / 2 = 135.
    EXPECT_EQ(popup->x(), 484);
    EXPECT_EQ(popup->y(), 135);
    const auto& left = popup->leftButton();
    const auto& right = popup->rightButton();
    EXPECT_EQ(left->x(), 30);
    // The right button mirrors the left one: its skin ends 30 before the popup's right edge.
    EXPECT_EQ(right->x(), 1080 - right->defaultSkin()->width() - 30);
    EXPECT_EQ(left->y(), 55.5 - left->defaultSkin()->height() / 2 + 10);
    EXPECT_EQ(right->textFormat->size, 28);
    EXPECT_EQ(right->textFormat->color, 0xA3A3A3u);
}

// Built on a 1536-high stage, the popup is 1080 x 1266. Opened on another
// stage, or open while the stage is resized, it stands wholly on it, centred:
// on a shorter stage as tall as a popup built for it (0.751953125 H + 111),
// never larger than built. Closed, it no longer follows the stage.
TEST_F(PopupTest, AnOpenPopupShrinksToAShorterStageAndStaysCentredThroughResizes) {
    auto popup = PopupViewAbstract::create<TitledPopup>();
    // The shared height and the stage are both changed before the event goes out, so a listener
    // already finds the new size in either place. The event carries screen pixels, half the
    // logical size.
    const auto resizeTo = [&](int H) {
        shell::AppStr::H = H;
        driver->stage()->setStageHeight(H);
        driver->stage()->dispatchEvent(
            std::make_shared<scene::events::ResizeEvent>(scene::events::Event::RESIZE, 1024, H / 2));
    };
    struct Case {
        int H;
        double scale;
    };
    // The scale is the smallest of three: 1, the height of a popup built for that stage, and the
    // whole stage height. At 1200 the second gives 1013.34 / 1266, about 0.80. At 400 it would
    // give 411.78, more than the stage has, so 400 / 1266 applies.
    const Case cases[] = {
        {2730, 1},                                 // 640 x 480: taller than built
        {1536, 1},                                 // as built
        {1200, (1200 * 0.751953125 + 111) / 1266}, // 1024 x 600
        {853, (853 * 0.751953125 + 111) / 1266},   // 1200 x 500, wide
        {400, 400.0 / 1266},                       // wider still: the whole height
    };
    // The first pass resizes an open popup, the second opens it on a stage that already has the
    // size; both must end in the same place.
    for (bool openedThere : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.H) + (openedThere ? ", opened there" : ", resized while open"));
            if (openedThere) {
                popup->removeFromDisplayList();
                resizeTo(c.H);
                popup->addToDisplayList();
            } else {
                // True only in the first round of this pass, as the popup then stays open. It
                // opens at the height it was built for, so every change comes from a resize.
                if (!popup->stage()) {
                    resizeTo(1536);
                    popup->addToDisplayList();
                }
                resizeTo(c.H);
            }
            EXPECT_NEAR(popup->scaleX(), c.scale, 1e-9);
            EXPECT_EQ(popup->scaleY(), popup->scaleX());
            const auto box = popup->getBounds(driver->stage().get());
            EXPECT_NEAR(box.x + box.width / 2, 1024, 1e-6);
            EXPECT_NEAR(box.y + box.height / 2, c.H / 2.0, 1e-6);
            EXPECT_GE(box.y, -1e-6);
            EXPECT_LE(box.bottom(), c.H + 1e-6);
        }
    }
    popup->removeFromDisplayList();
    // The last stage was 400 high and the popup filled it, so y is about 0. If it still followed
    // the stage, the resize to 1536 would move it to 135.
    const double y = popup->y();
    resizeTo(1536);
    EXPECT_EQ(popup->y(), y) << "a closed popup stays as it was";
}

TEST_F(PopupTest, TheRightButtonRunsItsCallbackAndThenCloses) {
    auto popup = PopupViewAbstract::create<TitledPopup>();
    std::vector<std::string> log;
    popup->log = &log;
    popup->knockDoor(platform::lang::Value::null());
    popup->addToDisplayList();
    frames(2);
    const auto& right = popup->rightButton();
    // The button's place inside the popup is added to the popup's own, which works because the
    // scale is 1 here. The same point serves the second opening, since the popup comes back to the
    // same position.
    const double x = popup->x() + right->x() + right->width() / 2,
                 y = popup->y() + right->y() + right->height() / 2;
    popup->rightButtonTriggeredCallback = [&] {
        // Looking at the parent inside the callback proves that it runs before the closing and not
        // after.
        log.push_back(popup->parent() ? "callback, open" : "callback, closed");
    };
    tap(x, y);
    EXPECT_THAT(log, testing::ElementsAre("knockDoor", "callback, open"));
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_TRUE(under->touchable());

    popup->rightButtonTriggeredCallback = nullptr;
    popup->addToDisplayList();
    frames(1);
    tap(x, y);
    EXPECT_EQ(popup->parent(), nullptr) << "without a callback it only closes";
}

TEST_F(PopupTest, AnEmptyLabelHidesItsButtonUntilATextComesAgain) {
    auto popup = PopupViewAbstract::create<TitledPopup>();
    const auto& left = popup->leftButton();
    EXPECT_TRUE(left->visible() && left->touchable());
    popup->setLeftButtonLabel("");
    EXPECT_FALSE(left->visible() || left->touchable());
    // Visible and touchable are separate: returning to normal mode makes the button visible even
    // though its label is still empty, and only the touchable flag keeps taps away from it.
    popup->hideBackButton(false);
    EXPECT_TRUE(left->visible()) << "normal mode shows every existing button";
    EXPECT_FALSE(left->touchable());
    popup->setLeftButtonLabel("Back");
    EXPECT_TRUE(left->visible() && left->touchable());
}

TEST_F(PopupTest, BackModeSwitchesAtOnceOrFadesOverHalfASecond) {
    // The plain base class sets no labels, so this part looks at the back button alone.
    auto plain = PopupViewAbstract::create<PopupViewAbstract>();
    const auto& firstBack = plain->backButton();
    EXPECT_TRUE(firstBack->visible()) << "shown at its first read";
    EXPECT_EQ(firstBack->x(), 30);
    plain->hideBackButton(false);
    EXPECT_FALSE(firstBack->visible());

    auto popup = PopupViewAbstract::create<TitledPopup>();
    top->addChild(popup);
    const auto& back = popup->backButton();
    const auto& left = popup->leftButton();
    const auto& right = popup->rightButton();
    popup->hideBackButton(true);
    // Fifteen frames land in the middle of the fade, where alpha is strictly between 0 and 1; the
    // 20 that follow take it past its end.
    frames(15);
    EXPECT_GT(back->alpha(), 0);
    EXPECT_LT(back->alpha(), 1);
    frames(20);
    EXPECT_FALSE(back->visible());
    EXPECT_TRUE(left->visible() && right->visible());

    popup->showBackButton(false);
    EXPECT_TRUE(back->visible());
    EXPECT_EQ(back->alpha(), 1);
    EXPECT_FALSE(left->visible() || right->visible());

    // A switch at once stops a fade still running.
    popup->hideBackButton(true);
    frames(5);
    popup->showBackButton(false);
    frames(30);
    EXPECT_TRUE(back->visible());
    EXPECT_EQ(back->alpha(), 1);
    EXPECT_FALSE(left->visible());
}

} // namespace
