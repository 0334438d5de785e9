/*
 * Calls up to three optional handlers in answer to native key presses, for as long as the screen
 * is on the stage. The constructor listens only for being added; that event registers the removal
 * listener and the key listener, and removal takes both off again. The stage that was used is
 * remembered weakly in between, so removal, re-adding and destruction can share one clean-up
 * method.
 */
#include "ui/controls/PanelScreen.h"

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/ClassInfo.h"
#include "scene/core/CurrentDriver.h"
#include "scene/events/Event.h"
#include "ui/utils/display/getDisplayObjectDepthFromStage.h"

namespace ui::controls {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::NativeObject;
using platform::lang::Value;

PanelScreen::PanelScreen() {
    // Each handler is bound once and kept, so that the add and remove calls pass the same function
    // object.
    mAddedToStageHandler = Function::bind(this, &PanelScreen::panelScreen_addedToStageHandler);
    mRemovedFromStageHandler = Function::bind(this, &PanelScreen::panelScreen_removedFromStageHandler);
    mKeyDownHandler = Function::bind(this, &PanelScreen::panelScreen_nativeStage_keyDownHandler);
    addEventListener(scene::events::Event::ADDED_TO_STAGE, mAddedToStageHandler);
    // Panel has already filled headerName from its own constant. The unqualified name here finds
    // the one PanelScreen declares, so the header is styled as "ui-panel-screen-header".
    headerName = DEFAULT_CHILD_NAME_HEADER;
}

PanelScreen::~PanelScreen() {
    // Takes the key listener off even when no removed-from-stage event came first.
    stopListeningToKeys();
}

ClassInfo& PanelScreen::staticClassInfo() {
    static ClassInfo info("ui.controls::PanelScreen", &Panel::staticClassInfo());
    return info;
}

void PanelScreen::registerClass() {
    using S = PanelScreen;
    staticClassInfo()
        .addProperty(
            "screenID", [](const NativeObject& o) { return Value(static_cast<const S&>(o).screenID()); },
            [](NativeObject& o, const Value& v) {
                // A nullish value gives an empty ID, not its text form.
                static_cast<S&>(o).setScreenID(v.isNullish() ? std::string() : v.toString());
            })
        .addProperty(
            "backButtonHandler",
            [](const NativeObject& o) { return Value(static_cast<const S&>(o).backButtonHandler); },
            [](NativeObject& o, const Value& v) { static_cast<S&>(o).backButtonHandler = v.asFunction(); })
        .addProperty(
            "menuButtonHandler",
            [](const NativeObject& o) { return Value(static_cast<const S&>(o).menuButtonHandler); },
            [](NativeObject& o, const Value& v) { static_cast<S&>(o).menuButtonHandler = v.asFunction(); })
        .addProperty(
            "searchButtonHandler",
            [](const NativeObject& o) { return Value(static_cast<const S&>(o).searchButtonHandler); },
            [](NativeObject& o, const Value& v) { static_cast<S&>(o).searchButtonHandler = v.asFunction(); });
    staticClassInfo().setFactory([] { return std::make_shared<S>(); });
}

void PanelScreen::stopListeningToKeys() {
    // A stage that is already gone needs no removal. The reference is reset either way, so a
    // repeated call does nothing.
    if (auto stage = mKeyStage.lock())
        stage->removeEventListener(platform::events::KeyboardEvent::KEY_DOWN, mKeyDownHandler);
    mKeyStage.reset();
}

void PanelScreen::panelScreen_addedToStageHandler(const scene::events::EventPtr&) {
    addEventListener(scene::events::Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
    // A registration left from an earlier stage would keep its old priority.
    stopListeningToKeys();
    auto native = scene::core::CurrentDriver::nativeStage();
    // Without a current driver there is no native stage to hear keys from.
    if (!native) return;
    // Higher priorities hear a key first: a screen at depth 2 registers with -2 and runs before
    // one nested at depth 5, which has -5. The depth is taken when the screen is added.
    const int32_t priority = -utils::display::getDisplayObjectDepthFromStage(*this);
    mKeyStage = native;
    native->addEventListener(platform::events::KeyboardEvent::KEY_DOWN, mKeyDownHandler, false, priority,
                             true);
}

void PanelScreen::panelScreen_removedFromStageHandler(const scene::events::EventPtr&) {
    removeEventListener(scene::events::Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
    stopListeningToKeys();
}

void PanelScreen::panelScreen_nativeStage_keyDownHandler(
    const std::shared_ptr<platform::events::Event>& event) {
    auto* key = dynamic_cast<platform::events::KeyboardEvent*>(event.get());
    if (!key || key->isDefaultPrevented()) return;
    // NOTE: a handler may take this screen off the stage; the binding keeps it
    // alive for the call.
    if (backButtonHandler && key->keyCode() == BACK_KEY_CODE) {
        // The key is marked as handled before the call, so this holds whatever the handler does to
        // the screen. With a null handler the branch is not entered and the key stays available to
        // later listeners.
        key->preventDefault();
        backButtonHandler->call();
    } else if (menuButtonHandler && key->keyCode() == MENU_KEY_CODE) {
        key->preventDefault();
        menuButtonHandler->call();
    } else if (searchButtonHandler && key->keyCode() == SEARCH_KEY_CODE) {
        key->preventDefault();
        searchButtonHandler->call();
    }
}

} // namespace ui::controls
