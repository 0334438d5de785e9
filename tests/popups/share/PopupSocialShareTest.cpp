/*
 * Drives the share picker on a bare stage with hand-made mouse and key events. A pick travels from
 * a clip's mouse-up through the picker to a CLICK_PLATFORM event, whose platform number the
 * fixture collects. Picking leaves the picker open, while the backdrop and the back key take it
 * off the stage. The fixture keeps its own reference, so a closed picker can still be examined.
 */
#include "popups/share/PopupSocialShare.h"

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/lang/Function.h"
#include "popups/share/ShareUI.h"
#include "popups/share/event/PopupSocialShareEvent.h"

#include <gmock/gmock.h>

using popups::share::PopupSocialShare;
using popups::share::event::PopupSocialShareEvent;

namespace {

class PickerTest : public testing::Test {
  protected:
    void SetUp() override {
        stage = std::make_shared<platform::display::Stage>();
        stage->setSize(1280, 720, 1.0);
        picker = PopupSocialShare::show(stage);
        // Only the picker made here is listened to; one shown later in a test reports nothing to
        // picked unless it gets a listener of its own.
        picker->addEventListener(PopupSocialShareEvent::CLICK_PLATFORM,
                                 platform::lang::Function::fromLambda([this](platform::lang::Value e) {
                                     picked.push_back(e.asNative<PopupSocialShareEvent>()->platform);
                                 }));
    }
    // Sends the event straight to the target with no coordinates or hit test, so the tests do not
    // depend on where the clips lie.
    static void mouseUp(platform::display::DisplayObject& target) {
        target.dispatchEvent(
            std::make_shared<platform::events::MouseEvent>(platform::events::MouseEvent::MOUSE_UP));
    }
    std::shared_ptr<platform::display::Stage> stage;
    std::shared_ptr<PopupSocialShare> picker;
    std::vector<int> picked;
};

} // namespace

TEST_F(PickerTest, ClicksOnTheThreeClipsPickTheirPlatformAndKeepItOpen) {
    ASSERT_EQ(picker->parent(), stage.get());
    // 640 is half the stage's width of 1280.
    EXPECT_EQ(picker->ui->x(), 640);
    EXPECT_EQ(picker->ui->y(), 240);
    EXPECT_EQ(picker->ui->scaleX(), 1);
    EXPECT_EQ(picker->ui->sina->name(), "sina");
    mouseUp(*picker->ui->sina);
    mouseUp(*picker->ui->tencent);
    mouseUp(*picker->ui->wechat);
    // A child inside a clip is no clip: ignored.
    auto inner = std::make_shared<platform::display::Sprite>();
    picker->ui->wechat->addChild(inner);
    mouseUp(*inner);
    // Four events were sent but three numbers arrive, in click order: the one from the inner
    // sprite adds nothing.
    EXPECT_THAT(picked, testing::ElementsAre(1, 2, 37));
    EXPECT_EQ(picker->parent(), stage.get());
}

TEST_F(PickerTest, TheBackdropAndTheBackKeyClose) {
    mouseUp(*picker->bg);
    EXPECT_EQ(picker->parent(), nullptr);
    // The clip outlives the closing because the fixture holds the picker, so the click really is
    // delivered and must be ignored.
    mouseUp(*picker->ui->sina);
    EXPECT_TRUE(picked.empty()) << "a closed picker hears nothing";

    picker = PopupSocialShare::show(stage);
    // Any other key, here code 65, must leave the picker open. It goes first, while there is still
    // an open picker to prove it on.
    auto other = std::make_shared<platform::events::KeyboardEvent>(platform::events::KeyboardEvent::KEY_DOWN,
                                                                   true, true, 0, 65);
    stage->dispatchEvent(other);
    EXPECT_EQ(picker->parent(), stage.get());
    auto back = std::make_shared<platform::events::KeyboardEvent>(platform::events::KeyboardEvent::KEY_DOWN,
                                                                  true, true, 0, PopupSocialShare::BACK_KEY);
    stage->dispatchEvent(back);
    EXPECT_EQ(picker->parent(), nullptr);
    // Cancelling the default keeps the platform from also acting on the back key, which the picker
    // has already used to close itself.
    EXPECT_TRUE(back->isDefaultPrevented());
}
