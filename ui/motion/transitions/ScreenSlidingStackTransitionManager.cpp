/*
 * Slides screens sideways when a navigator changes screen, choosing the direction from a stack of
 * screen keys. The transition function installed by make leads to onTransition, which pushes or
 * pops keys and starts one tween on the new screen. While it runs, the update callbacks place the
 * old screen from the new screen's x, and the completion callback clears the shared state before
 * telling the navigator. The manager must be held by a shared_ptr, as make arranges, because the
 * callbacks take a weak pointer to it.
 */
#include "ui/motion/transitions/ScreenSlidingStackTransitionManager.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "scene/animation/Juggler.h"
#include "scene/animation/Tween.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/DisplayObject.h"
#include "ui/controls/IScreen.h"
#include "ui/controls/ScreenNavigator.h"

#include <algorithm>

namespace ui::motion::transitions {

using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::Value;
using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;

ScreenSlidingStackTransitionManagerPtr
ScreenSlidingStackTransitionManager::make(const std::shared_ptr<controls::ScreenNavigator>& navigator,
                                          const platform::lang::ClassInfo* quickStackScreenClass,
                                          const std::string& quickStackScreenID) {
    if (!navigator) throw platform::lang::ArgumentError("ScreenNavigator cannot be null.");
    auto manager = std::make_shared<ScreenSlidingStackTransitionManager>(Token{});
    // Kept as a weak pointer: the navigator owns the transition, which owns the manager, so a
    // strong pointer back would form a cycle that is never freed.
    manager->mNavigator = navigator;
    if (quickStackScreenClass) {
        // Seeds the stack so that the first move to this screen can count as going back. Class
        // "Menu" with ID "main" gives "Menu~main"; lookup compares whole strings, so the seed
        // works only if screenKey yields exactly that text.
        std::string key = quickStackScreenClass->name();
        if (!key.empty() && !quickStackScreenID.empty()) key += "~" + quickStackScreenID;
        if (!key.empty()) manager->_stack.push_back(std::move(key));
    }
    // The installed transition owns the manager: whoever keeps the navigator keeps it.
    navigator->transition = Function::make(3, [manager](std::span<const Value> args) {
        // A missing argument becomes null, which onTransition treats as having nothing to slide.
        auto screenAt = [&](size_t i) {
            return i < args.size() ? args[i].asNative<DisplayObject>() : nullptr;
        };
        FunctionPtr complete = args.size() > 2 && args[2].isFunction() ? args[2].asFunction() : nullptr;
        manager->onTransition(screenAt(0), screenAt(1), complete);
        return Value();
    });
    return manager;
}

std::string ScreenSlidingStackTransitionManager::screenKey(const DisplayObject& screen) {
    std::string key = screen.classInfo().name();
    // The ID keeps two screens of one class apart; a screen that isn't an IScreen is known by its
    // class name alone.
    if (auto* asScreen = dynamic_cast<const controls::IScreen*>(&screen)) key += "~" + asScreen->screenID();
    return key;
}

FunctionPtr
ScreenSlidingStackTransitionManager::weakCall(void (ScreenSlidingStackTransitionManager::*member)()) {
    // The tween may outlive the manager (the navigator and its transition gone
    // mid-slide); then its callbacks do nothing.
    std::weak_ptr<ScreenSlidingStackTransitionManager> weak = weak_from_this();
    return Function::make(0, [weak, member](std::span<const Value>) {
        // The locked pointer also keeps the manager alive until the member function returns.
        if (auto manager = weak.lock()) ((*manager).*member)();
        return Value();
    });
}

double ScreenSlidingStackTransitionManager::navigatorWidth() const {
    auto navigator = mNavigator.lock();
    return navigator ? navigator->width() : 0;
}

void ScreenSlidingStackTransitionManager::onTransition(const DisplayObjectPtr& oldScreen,
                                                       const DisplayObjectPtr& newScreen,
                                                       const FunctionPtr& onComplete) {
    scene::animation::Juggler* juggler = scene::core::CurrentDriver::juggler();
    // Takes a running slide off the juggler first, so that its updates can't move screens that the
    // new transition is about to place.
    if (_activeTransition) {
        _savedOtherTarget = nullptr;
        if (juggler) juggler->remove(_activeTransition);
        _activeTransition = nullptr;
    }
    // Without a running scene graph nothing would ever advance the slide, so the
    // transition completes at once as a skipped one does.
    if (!oldScreen || !newScreen || skipNextTransition || !juggler) {
        // The skip flag lasts for one transition; it is also cleared when a null screen or a
        // missing juggler caused the shortcut.
        skipNextTransition = false;
        _savedCompleteHandler = nullptr;
        if (newScreen) newScreen->setX(0);
        if (oldScreen) oldScreen->setX(0);
        if (onComplete) onComplete->call();
        return;
    }
    _savedCompleteHandler = onComplete;
    const std::string newKey = screenKey(*newScreen);
    auto found = std::find(_stack.begin(), _stack.end(), newKey);
    const double width = navigatorWidth();
    FunctionPtr onUpdate;
    // An unknown key means going forward, so the screen being left is remembered. With stack [A],
    // moving from B to C gives [A, B].
    if (found == _stack.end()) {
        _stack.push_back(screenKey(*oldScreen));
        oldScreen->setX(0);
        newScreen->setX(width);
        onUpdate = weakCall(&ScreenSlidingStackTransitionManager::activeTransitionPush_onUpdate);
    } else {
        // Drops the target and everything above it. With [A, B], moving from C back to A empties
        // the stack; A is pushed again when it is next left for an unknown screen.
        _stack.erase(found, _stack.end());
        oldScreen->setX(0);
        newScreen->setX(-width);
        onUpdate = weakCall(&ScreenSlidingStackTransitionManager::activeTransitionPop_onUpdate);
    }
    _savedOtherTarget = oldScreen;
    auto tween = std::make_shared<scene::animation::Tween>(Value(newScreen), duration, ease);
    tween->animate("x", 0);
    tween->setDelay(delay);
    tween->setOnUpdate(std::move(onUpdate));
    tween->setOnComplete(weakCall(&ScreenSlidingStackTransitionManager::activeTransition_onComplete));
    // Set before the tween is added, because the update callbacks do nothing without it.
    _activeTransition = tween;
    juggler->add(tween);
}

// Keeps the old screen one width to the left of the new one. At width 400 the new screen goes from
// 400 to 0 and the old one from 0 to -400.
void ScreenSlidingStackTransitionManager::activeTransitionPush_onUpdate() {
    if (!_savedOtherTarget || !_activeTransition) return;
    if (auto target = _activeTransition->target().asNative<DisplayObject>())
        _savedOtherTarget->setX(target->x() - navigatorWidth());
}

// The mirror case: at width 400 the new screen goes from -400 to 0 while the old one goes from 0
// to 400.
void ScreenSlidingStackTransitionManager::activeTransitionPop_onUpdate() {
    if (!_savedOtherTarget || !_activeTransition) return;
    if (auto target = _activeTransition->target().asNative<DisplayObject>())
        _savedOtherTarget->setX(target->x() + navigatorWidth());
}

void ScreenSlidingStackTransitionManager::activeTransition_onComplete() {
    // Cleared before the handler runs, since the handler may start another transition, whose fresh
    // state would otherwise be wiped.
    _activeTransition = nullptr;
    _savedOtherTarget = nullptr;
    // The navigator's transitionComplete, which removes the old screen.
    if (_savedCompleteHandler) _savedCompleteHandler->call();
}

} // namespace ui::motion::transitions
