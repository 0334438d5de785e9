/*
 * Shows one alert at a time, centred on the stage, in a shared overlay on the top modal layer.
 * popUpPrompts() puts the reusable prompt through show(), which swaps the overlay's child, fits it
 * and wires the buttons; hide() takes the overlay down. The alerts, overlay and timer id live in a
 * State made on first use and dropped by reset(). The overlay follows stage resizes while it
 * stands, and a prompt's timer may hide it and run what comes next.
 */
#include "popups/command/AlertViewCommand.h"

#include "model/utils/AndroidTool.h"
#include "platform/lang/Function.h"
#include "platform/utils/Timing.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/alert/AlertViewAbstract.h"
#include "popups/view/alert/PromptsAlertView.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/OS.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/Notifier.h"

#include <cmath>

namespace popups::command {

using view::alert::AlertViewAbstract;
using view::alert::PromptsAlertView;

// Keeps the reusable alerts, the one standing now (alertViewAbstract) and the id of the pending
// prompt timer, where 0 means none.
struct AlertViewCommand::State {
    std::shared_ptr<PromptsAlertView> promptsAlertView;
    std::shared_ptr<scene::display::Sprite> nativeOverlay;
    // Follows the stage's resizes while the overlay stands.
    platform::lang::FunctionPtr stageResized;
    AlertPtr alertViewAbstract;
    AlertPtr loginSucceedAlertView;
    AlertPtr registerSucceedAlertView;
    AlertPtr quitAndSwitchUserAlertView;
    uint32_t setTimeout_ = 0;
};

namespace {
// Null until state() first fills it and again after reset(), so a caller can look at the state
// without making one.
std::unique_ptr<AlertViewCommand::State>& held() {
    static std::unique_ptr<AlertViewCommand::State> state;
    return state;
}
} // namespace

AlertViewCommand::State& AlertViewCommand::state() {
    auto& s = held();
    if (!s) {
        s = std::make_unique<State>();
        shell::SingletonReset::enroll(&AlertViewCommand::reset);
    }
    return *s;
}

void AlertViewCommand::reset() {
    auto& s = held();
    if (!s) return;
    // The timer's callback calls state(), which would build a fresh State after this one is gone.
    cancelTimer(*s);
    if (s->nativeOverlay) {
        s->nativeOverlay->removeChildren();
        // Leaving the stage can fire the overlay's listeners, which read held(), so the state
        // itself is dropped last.
        s->nativeOverlay->removeFromParent();
    }
    s.reset();
}

void AlertViewCommand::cancelTimer(State& s) {
    platform::utils::clearTimeout(s.setTimeout_);
    s.setTimeout_ = 0;
}

const std::shared_ptr<PromptsAlertView>& AlertViewCommand::promptsAlertView() {
    auto& s = state();
    if (!s.promptsAlertView) s.promptsAlertView = AlertViewAbstract::create<PromptsAlertView>("");
    return s.promptsAlertView;
}

namespace {
// Fills the slot on the first success. With no maker set, or one that returns null, the slot stays
// null and the next call tries again. The returned reference points into State, so it must not be
// kept past reset().
const AlertViewCommand::AlertPtr& madeOnce(AlertViewCommand::AlertPtr& slot,
                                           const platform::lang::Hook<AlertViewCommand::AlertPtr()>& maker) {
    if (slot) return slot;
    if (const auto& make = maker.get()) slot = make();
    return slot;
}
} // namespace

const AlertViewCommand::AlertPtr& AlertViewCommand::loginSucceedAlertView() {
    return madeOnce(state().loginSucceedAlertView, makeLoginSucceedAlertView);
}

const AlertViewCommand::AlertPtr& AlertViewCommand::registerSucceedAlertView() {
    return madeOnce(state().registerSucceedAlertView, makeRegisterSucceedAlertView);
}

const AlertViewCommand::AlertPtr& AlertViewCommand::quitAndSwitchUserAlertView() {
    return madeOnce(state().quitAndSwitchUserAlertView, makeQuitAndSwitchUserAlertView);
}

// The makers are kept outside State, so reset() does not clear them. An alert already made stays
// in its slot when a new maker is set.
void AlertViewCommand::installHooks(Hooks hooks) {
    makeLoginSucceedAlertView.set(std::move(hooks.makeLoginSucceedAlertView));
    makeRegisterSucceedAlertView.set(std::move(hooks.makeRegisterSucceedAlertView));
    makeQuitAndSwitchUserAlertView.set(std::move(hooks.makeQuitAndSwitchUserAlertView));
}

bool AlertViewCommand::hooksInstalled() {
    return makeLoginSucceedAlertView.isSet() && makeRegisterSucceedAlertView.isSet() &&
           makeQuitAndSwitchUserAlertView.isSet();
}

// Goes through held() rather than state(), so asking what stands never creates the state.
AlertViewCommand::AlertPtr AlertViewCommand::alertViewAbstract() {
    return held() ? held()->alertViewAbstract : nullptr;
}

std::shared_ptr<scene::display::Sprite> AlertViewCommand::nativeOverlay() {
    return held() ? held()->nativeOverlay : nullptr;
}

uint32_t AlertViewCommand::setTimeout_() {
    return held() ? held()->setTimeout_ : 0;
}

// A showTime of 0 or less sets no timer: the prompt stays until it is hidden or replaced, and
// neither setTimeoutComplete nor the follow-up alert is used.
void AlertViewCommand::popUpPrompts(const std::string& bodyText, double showTime,
                                    const scene::display::DisplayObjectPtr& bodyDisplayObject,
                                    Callback setTimeoutComplete, AlertPtr hideCompleteIsShowAnotherAlert) {
    auto& s = state();
    if (s.alertViewAbstract) hide();
    const auto prompt = promptsAlertView();
    show(prompt, "", bodyText, nullptr);
    if (bodyDisplayObject) prompt->updateBodyDisplayObject(bodyDisplayObject, 0, 0);
    if (showTime > 0) {
        cancelTimer(s);
        // Set after show(), which cancels whatever timer is pending.
        s.setTimeout_ = platform::utils::setTimeout(
            [setTimeoutComplete = std::move(setTimeoutComplete),
             another = std::move(hideCompleteIsShowAnotherAlert)] {
                // This timer has fired, so its id is forgotten first. The follow-up alert comes
                // last and replaces anything the callback has shown.
                state().setTimeout_ = 0;
                hide();
                if (setTimeoutComplete) setTimeoutComplete();
                if (another) show(another, "", "", nullptr);
            },
            showTime);
    }
}

// titleText counts only when alert is null and a plain one is made here.
void AlertViewCommand::show(AlertPtr alert, const std::string& titleText, const std::string& bodyText,
                            Callback okButtonCallback) {
    auto& s = state();
    // What stands now is replaced, so its timer must not take down what comes.
    cancelTimer(s);
    if (!alert) alert = AlertViewAbstract::create<AlertViewAbstract>(titleText);
    s.alertViewAbstract = alert;
    alert->updateBodyTextField("", AlertViewAbstract::NaN, AlertViewAbstract::NaN);
    alert->updateBodyTextField(bodyText, AlertViewAbstract::NaN, AlertViewAbstract::NaN);

    if (!s.nativeOverlay) makeOverlay(s);
    const auto& overlay = s.nativeOverlay;
    overlay->removeChildren();
    // NOTE: without a scene root (a test without layers) the alert stands nowhere.
    if (auto top = view::ModalLayers::top()) top->addChild(overlay);

    // Alerts are reused, so a fade, scale or turn left from an earlier showing is undone.
    alert->setAlpha(1);
    alert->setScaleY(1);
    alert->setScaleX(1);
    alert->setRotation(0);
    alert->setPivotX(alert->bgW / 2);
    alert->setPivotY(alert->bgH / 2);
    // Read before the alert joins the overlay, so the alert's own size does not count.
    alert->setX(overlay->width() / 2);
    alert->setY(overlay->height() / 2);
    overlay->addChild(alert);
    fitOverlay(s);
    view::ModalLayers::updateTouchable();

    std::weak_ptr<AlertViewAbstract> shown = alert;
    // The alert stores this callback, so a strong pointer to itself would keep it alive for good.
    // The notification goes out before the caller's callback, and nothing here hides the alert.
    alert->okButtonCallback = [shown, okButtonCallback = std::move(okButtonCallback)] {
        if (auto a = shown.lock()) {
            auto notifier = std::make_shared<shell::mvc::Notifier>();
            notifier->sendNotification(shell::AppStr::ALERT_TOOL_OK_HANDLE, a->sendNotificationData, a->type);
        }
        if (okButtonCallback) okButtonCallback();
    };
    alert->cancelButtonCallback = [] {
        // The check avoids hide() when nothing stands, since hide() would create the state after a
        // reset().
        if (alertViewAbstract()) hide();
    };
}

void AlertViewCommand::makeOverlay(State& s) {
    s.nativeOverlay = std::make_shared<scene::display::Sprite>();
    s.stageResized = platform::lang::Function::fromLambda([] {
        if (held()) fitOverlay(*held());
    });
    // The overlay is the top layer's child while anything stands, so it follows
    // the stage exactly then.
    const auto follow = [](bool on) {
        return platform::lang::Function::fromLambda([on] {
            // The state or the overlay may be gone by the time the event arrives.
            auto* stage = held() && held()->nativeOverlay ? held()->nativeOverlay->stage() : nullptr;
            if (!stage) return;
            // Adding and removing use the same stored function object, so the removal matches what
            // was added.
            if (on)
                stage->addEventListener(scene::events::Event::RESIZE, held()->stageResized);
            else
                stage->removeEventListener(scene::events::Event::RESIZE, held()->stageResized);
        });
    };
    s.nativeOverlay->addEventListener(scene::events::Event::ADDED_TO_STAGE, follow(true));
    s.nativeOverlay->addEventListener(scene::events::Event::REMOVED_FROM_STAGE, follow(false));
}

void AlertViewCommand::fitOverlay(State& s) {
    // The overlay's origin is the alert's centre, which stands at the stage's;
    // an alert taller than the stage (a very wide window) shrinks to its height.
    const auto& overlay = s.nativeOverlay;
    if (!overlay) return;
    const double stageHeight = shell::AppStr::H;
    // Starts from 1 on each call, so a shrunken alert grows back with the stage: an alert 800 high
    // gets 600 / 800 = 0.75 on a stage 600 high, and 1 again at 900.
    double scale = 1;
    // No stage height yet (nothing laid out), nothing to fit.
    if (stageHeight > 0 && s.alertViewAbstract && s.alertViewAbstract->bgH > stageHeight)
        scale = stageHeight / s.alertViewAbstract->bgH;
    overlay->setScaleX(scale);
    overlay->setScaleY(scale);
    overlay->setX(shell::AppStr::W / 2.0);
    overlay->setY(stageHeight / 2);
}

// Leaves a pending prompt timer running, so its callback still comes on time after an early hide;
// show() and reset() are what cancel it.
void AlertViewCommand::hide() {
    removeDis();
    state().alertViewAbstract = nullptr;
    view::ModalLayers::updateTouchable();
}

void AlertViewCommand::removeDis() {
    auto& s = state();
    if (!s.nativeOverlay) return;
    s.nativeOverlay->removeChildren();
    s.nativeOverlay->removeFromParent();
}

// Only Android is asked for its connection; elsewhere the answer is true. When offline, the prompt
// shows for 1000 ms and the caller gets false at once, without waiting for it.
bool AlertViewCommand::checklinkNetAndAlert() {
    if (shell::OS::osType() == shell::OS::ANDROID &&
        !model::utils::AndroidTool::getInstance().isConnected()) {
        popUpPrompts(shell::Locale::getInstance().getProperty("android_not_link_net_tip"), 1000);
        return false;
    }
    return true;
}

} // namespace popups::command
