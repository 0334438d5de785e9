#pragma once

#include "platform/lang/Hook.h"
#include "scene/display/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace scene::display {
class Sprite;
}
namespace popups::view::alert {
class AlertViewAbstract;
class PromptsAlertView;
} // namespace popups::view::alert

namespace popups::command {

// The one door through which the program shows modal alerts and timed,
// button-less prompts. Static state only, one per process: the prompt view and
// the overlay are made on first use and then moved on and off the top layer,
// never disposed. One alert or prompt stands at a time, centred on the logical
// stage; while it stands the bottom layer takes no touch.
//
// Unlike a bare one-shot timer, the prompt timer belongs to what it shows:
// every show() cancels it, so an earlier prompt's timer never takes down (nor
// runs the callbacks of) an alert or prompt shown since.
class AlertViewCommand {
  public:
    using Callback = std::function<void()>;
    using AlertPtr = std::shared_ptr<view::alert::AlertViewAbstract>;

    AlertViewCommand() = delete;

    // Shows the prompt view with `bodyText` (and `bodyDisplayObject` above it)
    // for `showTime` ms; zero, less or NaN keeps it until it is hidden or
    // replaced. When the time is up: hide, then `setTimeoutComplete`, then
    // `hideCompleteIsShowAnotherAlert` is shown without body text.
    static void popUpPrompts(const std::string& bodyText = "", double showTime = 1000,
                             const scene::display::DisplayObjectPtr& bodyDisplayObject = nullptr,
                             Callback setTimeoutComplete = nullptr,
                             AlertPtr hideCompleteIsShowAnotherAlert = nullptr);
    // Shows `alertViewAbstract`, or a new plain alert titled `titleText`, with
    // `bodyText`. Its OK sends "ALERT_TOOL_OK_HANDLE" and then runs
    // `okButtonCallback` (it does not hide); its Cancel hides.
    static void show(AlertPtr alertViewAbstract = nullptr, const std::string& titleText = "",
                     const std::string& bodyText = "", Callback okButtonCallback = nullptr);
    // Takes down what stands and derives the bottom layer's touchable again.
    static void hide();
    // Empties the overlay and takes it off the display tree.
    static void removeDis();
    // False, after a prompt, only on Android without a connection.
    static bool checklinkNetAndAlert();

    static const std::shared_ptr<view::alert::PromptsAlertView>& promptsAlertView();
    // The account confirmations, each made on its first read (with the language
    // active then) and reused ever after. Their classes live in the account
    // layer above, which hands over the three makers together at start-up;
    // without a maker, null (loud where registration is checked).
    static const AlertPtr& loginSucceedAlertView();
    static const AlertPtr& registerSucceedAlertView();
    static const AlertPtr& quitAndSwitchUserAlertView();
    struct Hooks {
        std::function<AlertPtr()> makeLoginSucceedAlertView;
        std::function<AlertPtr()> makeRegisterSucceedAlertView;
        std::function<AlertPtr()> makeQuitAndSwitchUserAlertView;
    };
    static void installHooks(Hooks hooks);
    static bool hooksInstalled();
    // The alert now shown; null when none.
    static AlertPtr alertViewAbstract();
    // Null before the first show.
    static std::shared_ptr<scene::display::Sprite> nativeOverlay();
    // The id of the prompt timer that is running; 0 when none.
    static uint32_t setTimeout_();

    // Tests only: cancels the timer, takes the overlay down and forgets every
    // view, as at the start of a process. Enrolled with SingletonReset.
    static void reset();

    // The process's state; internal.
    struct State;

  private:
    static inline platform::lang::Hook<AlertPtr()> makeLoginSucceedAlertView{
        "popups.command::AlertViewCommand.makeLoginSucceedAlertView"};
    static inline platform::lang::Hook<AlertPtr()> makeRegisterSucceedAlertView{
        "popups.command::AlertViewCommand.makeRegisterSucceedAlertView"};
    static inline platform::lang::Hook<AlertPtr()> makeQuitAndSwitchUserAlertView{
        "popups.command::AlertViewCommand.makeQuitAndSwitchUserAlertView"};

    static State& state();
    static void cancelTimer(State& s);
    static void makeOverlay(State& s);
    static void fitOverlay(State& s);
};

} // namespace popups::command
