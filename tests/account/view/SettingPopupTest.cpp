/*
 * Drives the settings popup on a test stage and checks its column layout, its sliding pages, its
 * sign-in state and the sign-out question. Tests open the popup through the fixture, call its
 * button handler directly, then run frames until the slides end before reading resting positions.
 * The language and the sign-in flag are process-wide, so they are set before a popup is built or
 * shown and put back when the fixture goes. A change of language also needs the resources reloaded
 * before the next popup is created, since its texts and icon offsets depend on it.
 */
#include "account/view/SettingPopup.h"

#include "account/RecordingServerTestKit.h"
#include "account/view/AboutUsView.h"
#include "account/view/UserFeedbackView.h"
#include "model/data/UserData.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "platform/geom/Point.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/alert/AlertViewAbstract.h"
#include "scene/display/Quad.h"
#include "scene/text/TextField.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BasePanelScreen.h"
#include "tween/TweenEngine.h"
#include "ui/PixelProbe.h"

#include <gmock/gmock.h>

#include <filesystem>

using account::view::SettingPopup;
using model::data::UserData;
using popups::view::PopupViewAbstract;
using testing::ElementsAre;

namespace {

class SettingsTest : public accounttest::RecordingServerFixture {
  protected:
    // The tween engine is shared by the whole process, so slides or clock times left by an earlier
    // test would disturb the ones measured here.
    SettingsTest() { tween::TweenEngine::reset(); }
    // Both values are statics that outlive the test. Without this a signed-in state or English
    // would leak into whichever test runs next.
    ~SettingsTest() override {
        UserData::isLogin = false;
        shell::Locale::TYPE = shell::Locale::ZH_CN;
    }
    // The popup is knocked, joined to the display list and given two frames, so layout values are
    // final when it is returned.
    std::shared_ptr<SettingPopup> opened() {
        auto popup = PopupViewAbstract::create<SettingPopup>();
        popup->knockDoor();
        popup->addToDisplayList();
        frames(2);
        return popup;
    }
    // Calls the handler with the entry itself instead of sending a touch, so it also reaches an
    // entry that is hidden, such as change password.
    void tapEntry(SettingPopup& popup, const std::shared_ptr<shell::base::BaseButton>& entry) {
        popup.buttonTriggered(entry.get());
    }
    // Runs the slides to their end.
    void settle() {
        // The slide lasts 0.4 s, about 24 frames at 60 a second, so 30 frames leave a small
        // margin.
        for (int i = 0; i < 30; ++i)
            frames();
    }
};

} // namespace

TEST_F(SettingsTest, MainPageShowsFourItemsInOneColumnAndTheVersion) {
    auto popup = opened();
    EXPECT_EQ(popup->titleTextField->text(), popup->getLocaleString("settings"));
    EXPECT_FALSE(popup->changePasswordButton->visible());
    EXPECT_FALSE(popup->logOutButton->visible());
    for (const auto& item : {scene::display::DisplayObjectPtr(popup->checkUpdateButton),
                             scene::display::DisplayObjectPtr(popup->userFeedbackButton),
                             scene::display::DisplayObjectPtr(popup->aboutUsButton),
                             scene::display::DisplayObjectPtr(popup->attentionUsSprite)})
        EXPECT_TRUE(item->visible());

    // With a stage height of 1536, h is 90 and gap is 38.4. The total below is then 450 + 192 +
    // 200 = 842 for a 200-high row. It counts five button rows, although only three buttons are
    // visible.
    const double h = 90.0 * shell::AppStr::H / 1536, gap = shell::AppStr::H / 40.0;
    // The row is 200 high plus what its captions hang below.
    const double total = 5 * h + 5 * gap + popup->attentionUsSprite->height();
    // The column is centred in the body: for a total of 842 it starts 421 above the middle. Items
    // then stand 80 below that start and h + gap = 128.4 apart.
    const double top = popup->bodyScrollContainer->height() / 2 - total / 2;
    EXPECT_DOUBLE_EQ(popup->checkUpdateButton->y(), top + 80);
    EXPECT_DOUBLE_EQ(popup->userFeedbackButton->y(), top + 80 + h + gap);
    EXPECT_DOUBLE_EQ(popup->aboutUsButton->y(), top + 80 + 2 * (h + gap));
    EXPECT_DOUBLE_EQ(popup->attentionUsSprite->y(), top + 80 + 3 * (h + gap));
    EXPECT_DOUBLE_EQ(popup->checkUpdateButton->x(), popup->bodyScrollContainer->width() / 2 - 425);

    // The version is the descriptor's, which the build writes from the version data.
    EXPECT_EQ(popup->versionNumber(), "1.0.0");
    // The version text is the button's icon, so a null cast here means the icon is no longer a
    // text field.
    auto version = std::dynamic_pointer_cast<scene::text::TextField>(popup->checkUpdateButton->defaultIcon());
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), "1.0.0");
}

TEST_F(SettingsTest, IconsMoveByLanguage) {
    struct Case {
        const char* type;
        std::array<double, 4> offsets; // version, feedback, change password, about us
    };
    // The resources are reloaded after the type changes and before the popup is created, because
    // the offsets are read from a freshly built popup that is never shown.
    for (const Case& c : {Case{"en_US", {520, 650, 530, 650}}, Case{"zh_CN", {620, 690, 690, 690}}}) {
        shell::Locale::TYPE = c.type;
        reloadResources();
        auto popup = PopupViewAbstract::create<SettingPopup>();
        EXPECT_THAT((std::array<double, 4>{
                        popup->checkUpdateButton->iconOffsetX(), popup->userFeedbackButton->iconOffsetX(),
                        popup->changePasswordButton->iconOffsetX(), popup->aboutUsButton->iconOffsetX()}),
                    testing::ElementsAreArray(c.offsets))
            << c.type;
    }
}

TEST_F(SettingsTest, PagesSlideInAndBackAndAreKept) {
    // Listening starts before the popup opens, so the exact list at the end also proves that
    // opening sends neither notification.
    auto log = listen({shell::AppStr::SEND_ANALYTICS, shell::AppStr::NOT_LOGIN_NOTIFICATION});
    auto popup = opened();
    const double bodyX = popup->bodyScrollContainer->x();
    tapEntry(*popup, popup->checkUpdateButton);
    EXPECT_TRUE(log->notes.empty()) << "the version entry does nothing";

    tapEntry(*popup, popup->userFeedbackButton);
    auto page = popup->userFeedbackView;
    ASSERT_NE(page, nullptr);
    // Read before any frame runs: the tap itself places the page at the right edge, and only the
    // frames move it.
    EXPECT_EQ(page->x(), popup->bgW) << "starts at the right edge";
    EXPECT_EQ(page->y(), popup->titleBgHeight + 50);
    settle();
    EXPECT_DOUBLE_EQ(page->x(), popup->bgW / 2 - 425);
    // The main list leaves to the left by its own full width while the page comes in from the
    // right.
    EXPECT_DOUBLE_EQ(popup->bodyScrollContainer->x(), -popup->bodyScrollContainer->width());
    EXPECT_EQ(popup->titleTextField->text(), popup->getLocaleString("feedback"));
    EXPECT_TRUE(popup->backButton()->visible());

    popup->backButtonTriggeredCallback();
    settle();
    // Going back parks the page at the right edge without discarding it, which is why the next tap
    // can find the same object.
    EXPECT_DOUBLE_EQ(page->x(), popup->bgW);
    EXPECT_DOUBLE_EQ(popup->bodyScrollContainer->x(), bodyX);
    EXPECT_EQ(popup->titleTextField->text(), popup->getLocaleString("settings"));

    tapEntry(*popup, popup->userFeedbackButton);
    EXPECT_EQ(popup->userFeedbackView, page) << "the page is reused";
    // Tapped while the feedback page is still sliding in. Only the y is checked, as that does not
    // depend on the slide; this page stands 10 higher than the feedback page.
    tapEntry(*popup, popup->aboutUsButton);
    EXPECT_EQ(popup->aboutUsView->y(), popup->titleBgHeight + 40);

    // Change password without a signed-in user asks for a sign-in and opens nothing.
    tapEntry(*popup, popup->changePasswordButton);
    EXPECT_EQ(popup->changePasswordView, nullptr);
    // The four analytics notes match the four taps after the version entry: feedback twice, about
    // us and change password. The last one is sent before the sign-in request.
    EXPECT_THAT(log->notes, ElementsAre("send_analytics=[object Object]", "send_analytics=[object Object]",
                                        "send_analytics=[object Object]", "send_analytics=[object Object]",
                                        "NOT_LOGIN_NOTIFICATION"));
}

TEST_F(SettingsTest, KnockDoorShowsTheMainPageAndTheSignInState) {
    auto popup = opened();
    EXPECT_FALSE(popup->logOutButton->isEnabled()) << "nobody signed in";
    // The popup is removed while its about page is open, so the second opening has something to
    // undo.
    tapEntry(*popup, popup->aboutUsButton);
    settle();
    popup->removeFromDisplayList();

    // The flag changes while the popup is closed, and the sign-out button must follow it at the
    // next knock.
    UserData::isLogin = true;
    popup->knockDoor();
    popup->addToDisplayList();
    // No frame has run since the knock, so these positions were set directly and not reached by a
    // slide.
    EXPECT_DOUBLE_EQ(popup->aboutUsView->x(), popup->bgW);
    EXPECT_DOUBLE_EQ(popup->bodyScrollContainer->x(),
                     popup->bgW / 2 - popup->bodyScrollContainer->width() / 2);
    EXPECT_EQ(popup->titleTextField->text(), popup->getLocaleString("settings"));
    EXPECT_FALSE(popup->backButton()->visible()) << "no back button on the main page";
    EXPECT_TRUE(popup->rightButton()->visible());
    EXPECT_TRUE(popup->logOutButton->isEnabled());
    settle();
    EXPECT_DOUBLE_EQ(popup->aboutUsView->x(), popup->bgW) << "no slide left running";
}

// Sign out asks its question in the alert's body, where a person can read it:
// the language table's text, drawn inside the box between the title band and
// the buttons, in ink that stands out from the panel.
TEST_F(SettingsTest, SignOutAsksItsQuestionInsideTheAlertInBothLanguages) {
    using popups::command::AlertViewCommand;
    for (const char* type : {"en_US", "zh_CN"}) {
        SCOPED_TRACE(type);
        shell::Locale::TYPE = type;
        reloadResources();
        // Set before opening, since the sign-out button is enabled only for a signed-in user.
        UserData::isLogin = true;
        auto popup = opened();
        tapEntry(*popup, popup->logOutButton);
        frames(2);
        const auto alert = AlertViewCommand::alertViewAbstract();
        ASSERT_TRUE(alert);
        ASSERT_EQ(alert, AlertViewCommand::quitAndSwitchUserAlertView());
        const auto& body = alert->bodyTextField();
        const std::string question = popup->getLocaleString("log_out");
        // Guards the comparison below, which an empty text on both sides would also satisfy.
        ASSERT_FALSE(question.empty());
        EXPECT_EQ(body->text(), question);
        // The body must be a direct child of the alert, because the sums below treat its x and y
        // as alert coordinates.
        ASSERT_EQ(body->parent(), alert.get());
        EXPECT_TRUE(body->visible());

        const auto drawn = body->textBounds();
        // The drawn bounds are relative to the text field, so the field's own position is added to
        // compare them with the alert's edges.
        const double left = body->x() + drawn.x, top = body->y() + drawn.y;
        EXPECT_GT(drawn.width, 0);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + drawn.width, alert->bgW);
        EXPECT_GE(top, alert->titleBgHeight);
        EXPECT_LE(top + drawn.height, alert->okButtonInstance()->y());

        // Ink on the panel: the drawn text holds pixels far darker than the
        // panel beside it (the shot is a quarter of the logical stage).
        platform::display::BitmapData shot(512, 384, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        // Takes a point in the alert, turns it into a stage point and divides by 4 to find it in
        // the 512 by 384 shot. The result is the sum of the three colour channels, from 0 for
        // black to 765 for white.
        const auto pixel = [&](double x, double y) {
            const auto at = alert->localToGlobal(platform::geom::Point(x, y));
            const uint32_t c = ui_test::rgb(shot, at.x / 4, at.y / 4);
            return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
        };
        // The reference is sampled near the alert's left edge at the text's middle height, where
        // the panel shows without letters.
        const auto panel = pixel(8, top + drawn.height / 2);
        int ink = 0;
        // A step of 2 stage units is half a shot pixel, so one dark pixel is met about four times.
        // More than 10 hits therefore needs roughly three dark pixels, enough to rule out a single
        // stray one.
        for (double y = top; y < top + drawn.height; y += 2)
            for (double x = left; x < left + drawn.width; x += 2)
                if (pixel(x, y) + 150 < panel) ++ink;
        EXPECT_GT(ink, 10) << "the question is drawn";

        // Alert and popup are both taken down so that the next language starts without them on the
        // stage.
        AlertViewCommand::hide();
        popup->removeFromDisplayList();
    }
}
