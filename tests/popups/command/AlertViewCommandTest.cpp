// The prompt and alert service as timed steps on the manual clock: one alert
// or prompt at a time, the prompt timer, callbacks, and the bench blocked
// exactly while something stands.
#include "../PopupsTestKit.h"

#include "popups/command/AlertViewCommand.h"
#include "popups/view/Loading.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "popups/view/alert/AlertViewAbstract.h"
#include "popups/view/alert/PromptsAlertView.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/events/ResizeEvent.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/text/TextField.h"
#include "shell/base/BaseButton.h"

#include <gmock/gmock.h>

#include <cmath>

using popups::command::AlertViewCommand;
using popups::view::alert::AlertIconAssets;
using popups::view::alert::AlertViewAbstract;

namespace {

// The alert service keeps what stands in static state, so these tests read it back through its
// accessors instead of holding an instance. All waiting goes through at(), and callbacks leave a
// text in ran, which lets a test check both whether they ran and in what order.
class PromptServiceTest : public popupstest::PopupsFixture {
  protected:
    // What stands: "prompt:<text>", "alert:<title>" or "none".
    std::string standing() {
        // With no alert the overlay must be off the display list too, otherwise the odd state gets
        // a name of its own. With an alert, both links are checked, overlay to top and alert to
        // overlay, before any text is read. A prompt is told from an alert by identity with
        // promptsAlertView(), since both are views with a body field.
        auto alert = AlertViewCommand::alertViewAbstract();
        auto overlay = AlertViewCommand::nativeOverlay();
        if (!alert) return overlay && overlay->parent() ? "overlay without alert" : "none";
        if (!overlay || overlay->parent() != top.get() || alert->parent() != overlay.get()) return "detached";
        if (alert == AlertViewCommand::promptsAlertView()) return "prompt:" + alert->bodyTextField()->text();
        return "alert:" + (alert->titleTextField() ? alert->titleTextField()->text() : std::string());
    }
    // Takes an absolute time and advances the clock by the difference: at(999) followed by
    // at(1000) moves it 999 ms and then 1 ms. Tests that loop pass now + n, because the count
    // carries on from one case to the next.
    void at(int ms) {
        runtime.advanceTime(ms - now);
        now = ms;
    }
    int now = 0;
    // Callback traces in call order. Loops clear it for each case, so a trace left by an earlier
    // case cannot satisfy or spoil a later one.
    std::vector<std::string> ran;
};

TEST_F(PromptServiceTest, ShowCentresTheAlertOnTheStageAndBlocksTheBench) {
    AlertViewCommand::show(nullptr, "Title", "Body");
    EXPECT_EQ(standing(), "alert:Title");
    auto alert = AlertViewCommand::alertViewAbstract();
    const auto overlay = AlertViewCommand::nativeOverlay();
    // The overlay sits at the stage centre, half of 2048 by 1536, and the alert's pivot is half
    // its own size (461 / 2 = 230.5), so the two centres coincide.
    EXPECT_EQ(overlay->x(), 1024);
    EXPECT_EQ(overlay->y(), 768);
    EXPECT_EQ(alert->pivotX(), 275);
    EXPECT_EQ(alert->pivotY(), 230.5);
    EXPECT_EQ(alert->bodyTextField()->text(), "Body");
    EXPECT_FALSE(under->touchable());

    // A given alert keeps its own title and is reset to stand upright.
    auto own = AlertViewAbstract::create<AlertViewAbstract>("Own");
    // These values are spoiled on purpose, so that the checks for alpha 1 and rotation 0 below can
    // only pass if show() resets them.
    own->setAlpha(0.2);
    own->setRotation(1);
    AlertViewCommand::show(own, "ignored", "");
    EXPECT_EQ(standing(), "alert:Own");
    EXPECT_EQ(own->alpha(), 1);
    EXPECT_EQ(own->rotation(), 0);
    EXPECT_EQ(own->bodyTextField()->parent(), nullptr) << "no body text";
    EXPECT_EQ(alert->parent(), nullptr) << "replaced, not disposed";

    AlertViewCommand::hide();
    EXPECT_EQ(standing(), "none");
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_TRUE(under->touchable());
    // A second hide with nothing standing must do no harm and must leave the bench touchable.
    AlertViewCommand::hide();
    EXPECT_TRUE(under->touchable());
}

// What stands follows the stage's resizes, centred, and shrinks to a stage
// shorter than itself; once taken down it no longer follows.
TEST_F(PromptServiceTest, WhatStandsStaysCentredAndWholeThroughResizesOfTheStage) {
    // Both the global height and the stage's height are set before the event goes out, so a
    // listener finds the new size wherever it looks. The event carries half the stage units: 1024
    // for a width of 2048, and 426 for a height of 853 because the division is whole-numbered.
    const auto resizeTo = [&](int H) {
        shell::AppStr::H = H;
        driver->stage()->setStageHeight(H);
        driver->stage()->dispatchEvent(
            std::make_shared<scene::events::ResizeEvent>(scene::events::Event::RESIZE, 1024, H / 2));
    };
    AlertViewCommand::show(nullptr, "Title", "Body");
    auto alert = AlertViewCommand::alertViewAbstract();
    // The scales expected below are worked out from this height, so a changed background must fail
    // here first and not as a puzzling wrong scale.
    ASSERT_EQ(alert->bgH, 461);
    // Stages of 853 and 2730 are taller than the alert's 461, so it keeps its full size and is
    // never enlarged. At 400 it shrinks by 400 / 461, about 0.868, which makes it exactly 400
    // high.
    const std::pair<int, double> cases[] = {{853, 1}, {2730, 1}, {400, 400.0 / 461}};
    for (const auto& [H, scale] : cases) {
        SCOPED_TRACE(H);
        resizeTo(H);
        // Bounds are taken in stage coordinates, so position, pivot and scale all count, wherever
        // in the tree each is applied.
        const auto box = alert->getBounds(driver->stage().get());
        EXPECT_NEAR(box.x + box.width / 2, 1024, 1e-6);
        EXPECT_NEAR(box.y + box.height / 2, H / 2.0, 1e-6);
        EXPECT_NEAR(box.height, 461 * scale, 1e-6);
    }
    // Shown on the short stage, a prompt is whole at once.
    AlertViewCommand::popUpPrompts("Wait", 0);
    const auto prompt = AlertViewCommand::promptsAlertView();
    // The stage is still 400 high from the last case, and no resize follows the prompt, so fitting
    // has to happen on showing as well as on resizing.
    EXPECT_LE(prompt->getBounds(driver->stage().get()).bottom(), 400 + 1e-6);

    AlertViewCommand::hide();
    const auto overlay = AlertViewCommand::nativeOverlay();
    // An overlay that still followed would move to 1536 / 2 = 768 on the next resize.
    const double y = overlay->y();
    resizeTo(1536);
    EXPECT_EQ(overlay->y(), y) << "nothing stands, nothing follows";
}

TEST_F(PromptServiceTest, OkSendsTheAlertsNotificationAndCancelHides) {
    auto log = listen({shell::AppStr::ALERT_TOOL_OK_HANDLE});
    AlertViewCommand::show(nullptr, "Plain", "", [&] { ran.push_back("ok callback"); });
    auto alert = AlertViewCommand::alertViewAbstract();
    // The buttons' callbacks are called directly, without a tap, so this covers what they do and
    // not how a touch reaches them.
    alert->okButtonCallback();
    // The note holds the notification's body and its type, here the class name of the alert,
    // besides its name.
    EXPECT_THAT(log->notes, testing::ElementsAre("ALERT_TOOL_OK_HANDLE=[object Object]/AlertViewAbstract"));
    EXPECT_THAT(ran, testing::ElementsAre("ok callback"));
    EXPECT_EQ(standing(), "alert:Plain") << "OK does not hide";
    alert->cancelButtonCallback();
    EXPECT_EQ(standing(), "none");
}

TEST_F(PromptServiceTest, APromptHidesWhenItsTimeIsUpThenRunsItsCallbacks) {
    // The follow-up alert is handed over with the prompt and must stay off the stage until the
    // prompt's time is up.
    auto next = AlertViewAbstract::create<AlertViewAbstract>("Next");
    AlertViewCommand::show(nullptr, "Old", "");
    // The callback records what stands at the moment it runs. "done:none" therefore proves the
    // order: the prompt is hidden first, then the callback runs, and only afterwards is the next
    // alert shown.
    AlertViewCommand::popUpPrompts(
        "Saved", 1000, nullptr, [&] { ran.push_back("done:" + standing()); }, next);
    EXPECT_EQ(standing(), "prompt:Saved");
    EXPECT_FALSE(under->touchable());
    // One millisecond before and exactly at the limit: the prompt stands for the whole of its 1000
    // ms and goes on the last one.
    at(999);
    EXPECT_EQ(standing(), "prompt:Saved");
    at(1000);
    EXPECT_THAT(ran, testing::ElementsAre("done:none"));
    EXPECT_EQ(standing(), "alert:Next");
    EXPECT_EQ(next->bodyTextField()->parent(), nullptr);
    // An id of zero means that no timer is pending; a stale id would remain here if the service
    // did not clear it after firing.
    EXPECT_EQ(AlertViewCommand::setTimeout_(), 0u);
}

// Durations that keep the prompt: it stands until something replaces it.
TEST_F(PromptServiceTest, ZeroNegativeAndNaNDurationsKeepThePromptAndRunNothing) {
    // NaN compares false with every number, so it has to be covered apart from zero and negatives:
    // a test for "not above zero" catches it, while "zero or less" does not.
    for (double time : {0.0, -5.0, double(NAN)}) {
        ran.clear();
        AlertViewCommand::popUpPrompts("Wait", time, nullptr, [&] { ran.push_back("callback"); });
        // Each round shows its prompt over the one left by the round before, so the wait is
        // counted from now and not from zero.
        at(now + 5000);
        EXPECT_EQ(standing(), "prompt:Wait") << time;
        EXPECT_TRUE(ran.empty()) << time;
        EXPECT_FALSE(under->touchable()) << time;
    }
}

// An earlier prompt's timer never takes down what was shown after it.
TEST_F(PromptServiceTest, AnythingShownLaterCancelsTheEarlierPromptTimer) {
    struct Case {
        const char* what;
        std::function<void()> later;
        std::string standsAfter;
    };
    // Each case replaces prompt A halfway through its second. Only the first one starts a new
    // timer, so it is the only one after which nothing stands.
    const Case cases[] = {
        {"positive prompt", [] { AlertViewCommand::popUpPrompts("B", 2000); }, "none"},
        {"zero prompt", [] { AlertViewCommand::popUpPrompts("B", 0); }, "prompt:B"},
        {"negative prompt", [] { AlertViewCommand::popUpPrompts("B", -1); }, "prompt:B"},
        {"alert by show", [] { AlertViewCommand::show(nullptr, "Alert", "x"); }, "alert:Alert"},
    };
    for (const auto& c : cases) {
        ran.clear();
        // Counted from the start of a round, A is due at 1000 and is replaced at 500. The check at
        // 1500 is past A's time, and the one at 2500 is exactly when B's 2000 ms end. A's callback
        // must stay silent throughout, since being replaced is not the same as running out.
        AlertViewCommand::popUpPrompts("A", 1000, nullptr, [&] { ran.push_back("A's callback"); });
        at(now + 500);
        c.later();
        at(now + 1000); // A's time is up
        EXPECT_TRUE(ran.empty()) << c.what;
        at(now + 1000); // B's too, where it had one
        EXPECT_EQ(standing(), c.standsAfter) << c.what;
        EXPECT_TRUE(ran.empty()) << c.what;
        // Takes down whatever the case left standing, so the next round starts from an empty
        // stage.
        AlertViewCommand::hide();
    }
}

TEST_F(PromptServiceTest, PromptsAndAlertsReplaceEachOtherWithoutCallbacks) {
    AlertViewCommand::show(nullptr, "Alert", "", [&] { ran.push_back("ok"); });
    auto alert = AlertViewCommand::alertViewAbstract();
    // This replaces the alert's own cancel handler with a recorder, so a replacement that went
    // through cancel would show up in ran.
    alert->cancelButtonCallback = [&] { ran.push_back("cancel"); };
    AlertViewCommand::popUpPrompts("Loading", 0, AlertIconAssets::loading());
    EXPECT_EQ(standing(), "prompt:Loading");
    // The icons are shared objects that can have one parent at a time, so the parent tells which
    // prompt holds the icon. The next prompt has to take the old icon off, as checked below.
    EXPECT_EQ(AlertIconAssets::loading()->parent(), AlertViewCommand::promptsAlertView().get());
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(alert->parent(), nullptr);

    AlertViewCommand::popUpPrompts("Failed", 1000, AlertIconAssets::failureFace());
    EXPECT_EQ(AlertIconAssets::loading()->parent(), nullptr);
    AlertViewCommand::show(nullptr, "Over", "");
    // Goes past the 1000 ms of the replaced prompt; had its timer lived on, it would have taken
    // the new alert down and freed the bench.
    at(2000);
    EXPECT_EQ(standing(), "alert:Over");
    EXPECT_FALSE(under->touchable());
}

TEST_F(PromptServiceTest, ABenchTouchReachesNothingWhileAPromptStandsAndDoesAfter) {
    // The bench needs something under the finger: without this quad a tap could hit nothing, and a
    // count of zero would prove nothing.
    auto bench = std::make_shared<scene::display::Quad>(2048, 1536, 0x336699);
    under->addChild(bench);
    int touches = 0;
    under->addEventListener("touch", platform::lang::Function::fromLambda([&](platform::lang::Value e) {
                                // One tap passes through several phases, so only "began" is
                                // counted, which makes one tap count as one.
                                auto event = e.asNative<scene::events::TouchEvent>();
                                if (event && event->getTouch(under.get(), "began")) ++touches;
                            }));
    AlertViewCommand::popUpPrompts("Busy", 1000);
    // The point lies well clear of the centred prompt, so the touch is stopped because the bench
    // is blocked and not because the prompt covers it.
    tap(100, 100); // away from the prompt
    EXPECT_EQ(touches, 0);
    at(now + 1000);
    tap(100, 100);
    EXPECT_EQ(touches, 1);
}

TEST_F(PromptServiceTest, TheNetworkCheckIsAlwaysTrueOnTheDesktop) {
    // The check must also leave the stage alone, so the next line makes sure that it raised no
    // alert.
    EXPECT_TRUE(AlertViewCommand::checklinkNetAndAlert());
    EXPECT_EQ(standing(), "none");
}

} // namespace
