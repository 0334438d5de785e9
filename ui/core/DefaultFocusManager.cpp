/*
 * Tracks one focused control under a root and reflects it on the native stage. Touches, removals
 * and enabling all go through setFocus, which accepts or refuses the control, sends the focus
 * events and then adjusts the native focus. While disabled, the manager holds no focus but
 * remembers a control, which enabling tries to restore. Added and removed events keep the
 * controls' focus manager pointers in step with the tree; setFocus tests that pointer, so a
 * control must be given this manager before it can take focus. Managers enabled on one native
 * stage share one counted native target.
 */
#include "ui/core/DefaultFocusManager.h"

#include "platform/display/InteractiveObject.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/FocusEvent.h"
#include "platform/lang/Error.h"
#include "platform/utils/WeakMap.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/EventDispatcher.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "ui/core/IFocusDisplayObject.h"
#include "ui/core/IFocusExtras.h"
#include "ui/events/UIEventType.h"

namespace ui::core {

using platform::lang::Function;
using scene::display::DisplayObject;
using scene::display::DisplayObjectContainer;
using scene::events::Event;

namespace {

// The native focus holder shared by the managers of one native stage.
platform::utils::WeakMap<platform::lang::NativeObject, NativeFocusTargetPtr>& nativeStageToFocusTarget() {
    // Built on first use and keyed by native stage, so managers of different roots on the same
    // stage find the same target.
    static platform::utils::WeakMap<platform::lang::NativeObject, NativeFocusTargetPtr> map;
    return map;
}

// Both casts must succeed: an object with the focus interface that is no UIControl gives null, and
// a null object gives null too.
UIControl* asFocusObject(DisplayObject* object) {
    return dynamic_cast<IFocusDisplayObject*>(object) ? dynamic_cast<UIControl*>(object) : nullptr;
}

UIControlPtr shared(UIControl* control) {
    return control ? std::static_pointer_cast<UIControl>(control->shared_from_this()) : nullptr;
}

} // namespace

std::shared_ptr<DefaultFocusManager>
DefaultFocusManager::make(const std::shared_ptr<DisplayObjectContainer>& root) {
    std::shared_ptr<DefaultFocusManager> manager(new DefaultFocusManager(root));
    // The walk has to wait until a shared_ptr owns the manager, because setFocusManager calls
    // shared_from_this; it could not run in the constructor.
    manager->setFocusManager(root.get());
    return manager;
}

DefaultFocusManager::DefaultFocusManager(const std::shared_ptr<DisplayObjectContainer>& root) {
    if (!root || !root->stage()) throw platform::lang::ArgumentError(ROOT_NOT_ON_STAGE_ERROR);
    _root = root;
    // With no driver _scene stays null and construction still succeeds, but a later
    // setIsEnabled(true) throws.
    if (auto scene = scene::core::CurrentDriver::showing(root->stage())) {
        _scene = scene.get();
        _sceneLife = scene->lifeToken();
    }
    // The bound handlers are kept as members so that removal passes the same function objects that
    // were added.
    mAddedHandler = Function::bind(this, &DefaultFocusManager::topLevelContainer_addedHandler);
    mRemovedHandler = Function::bind(this, &DefaultFocusManager::topLevelContainer_removedHandler);
    mTouchHandler = Function::bind(this, &DefaultFocusManager::topLevelContainer_touchHandler);
    mKeyFocusChangeHandler = Function::bind(this, &DefaultFocusManager::stage_keyFocusChangeHandler);
    mMouseFocusChangeHandler = Function::bind(this, &DefaultFocusManager::stage_mouseFocusChangeHandler);
    mNativeFocusOutHandler = Function::bind(this, &DefaultFocusManager::nativeFocus_focusOutHandler);
}

DefaultFocusManager::~DefaultFocusManager() {
    // A disabled manager has already given up its listeners and its share of the native target.
    // The cleanup here bypasses setFocus, so no focus events are sent during destruction.
    if (_isEnabled) {
        if (auto root = _root.lock()) {
            root->removeEventListener(Event::ADDED, mAddedHandler);
            root->removeEventListener(Event::REMOVED, mRemovedHandler);
            root->removeEventListener(scene::events::TouchEvent::TOUCH, mTouchHandler);
        }
        if (auto stage = mListenedNativeStage.lock()) {
            stage->removeEventListener(platform::events::FocusEvent::KEY_FOCUS_CHANGE,
                                       mKeyFocusChangeHandler);
            stage->removeEventListener(platform::events::FocusEvent::MOUSE_FOCUS_CHANGE,
                                       mMouseFocusChangeHandler);
        }
        if (_nativeFocusTarget && --_nativeFocusTarget->referenceCount < 1)
            _nativeFocusTarget->removeFromParent();
    }
}

platform::display::Stage* DefaultFocusManager::nativeStage() const {
    // The life token is tested before _scene is dereferenced, since the raw pointer cannot tell
    // whether the driver still exists.
    if (!_scene || _sceneLife.expired()) return nullptr;
    return scene::core::CurrentDriver::nativeStage(*_scene).get();
}

void DefaultFocusManager::setIsEnabled(bool value) {
    if (_isEnabled == value) return;
    platform::display::Stage* native = nativeStage();
    // Only enabling needs a native stage. Disabling must still work after the driver has gone, so
    // it goes on with a null one.
    if (value && !native) throw platform::lang::Error(NO_SCENE_DRIVER_ERROR);
    // Set before setFocus is called below, because that method branches on this flag: enabled
    // applies the focus, disabled only saves it.
    _isEnabled = value;
    auto root = _root.lock();
    if (value) {
        auto nativeKey = native->shared_from_this();
        // A further manager on this native stage raises the count and reuses the target instead of
        // adding a second one to the overlay.
        if (NativeFocusTargetPtr* found = nativeStageToFocusTarget().find(nativeKey)) {
            ++(*found)->referenceCount;
            _nativeFocusTarget = *found;
        } else {
            _nativeFocusTarget = std::make_shared<NativeFocusTarget>();
            scene::core::CurrentDriver::nativeOverlay(*_scene)->addChild(_nativeFocusTarget);
            nativeStageToFocusTarget().set(nativeKey, _nativeFocusTarget);
        }
        if (root) {
            root->addEventListener(Event::ADDED, mAddedHandler);
            root->addEventListener(Event::REMOVED, mRemovedHandler);
            root->addEventListener(scene::events::TouchEvent::TOUCH, mTouchHandler);
        }
        native->addEventListener(platform::events::FocusEvent::KEY_FOCUS_CHANGE, mKeyFocusChangeHandler,
                                 false, 0, true);
        native->addEventListener(platform::events::FocusEvent::MOUSE_FOCUS_CHANGE, mMouseFocusChangeHandler,
                                 false, 0, true);
        mListenedNativeStage = std::static_pointer_cast<platform::display::Stage>(native->shared_from_this());
        // The saved control goes through the full test in setFocus, so one that lost this manager
        // or its focus ability while disabled is not restored. One destroyed meanwhile locks to
        // null.
        UIControlPtr saved = _savedFocus.lock();
        setFocus(saved);
        _savedFocus.reset();
        return;
    }
    if (_nativeFocusTarget) {
        // Only the last release takes the target off the overlay and forgets it; until then the
        // other enabled managers still use it.
        if (--_nativeFocusTarget->referenceCount < 1) {
            _nativeFocusTarget->removeFromParent();
            if (native) nativeStageToFocusTarget().remove(native);
        }
        _nativeFocusTarget = nullptr;
    }
    if (root) {
        root->removeEventListener(Event::ADDED, mAddedHandler);
        root->removeEventListener(Event::REMOVED, mRemovedHandler);
        root->removeEventListener(scene::events::TouchEvent::TOUCH, mTouchHandler);
    }
    if (auto stage = mListenedNativeStage.lock()) {
        stage->removeEventListener(platform::events::FocusEvent::KEY_FOCUS_CHANGE, mKeyFocusChangeHandler);
        stage->removeEventListener(platform::events::FocusEvent::MOUSE_FOCUS_CHANGE,
                                   mMouseFocusChangeHandler);
    }
    mListenedNativeStage.reset();
    // The order matters: the focus is read before it is cleared, and _savedFocus is written last
    // because setFocus(nullptr), running disabled, overwrites it with null.
    UIControlPtr focused = focus();
    setFocus(nullptr);
    _savedFocus = focused;
}

// A refused control does not leave the old focus in place: _focus is emptied, just as if null had
// been passed. The control's own isEnabled is not tested here, unlike in isValidFocus.
void DefaultFocusManager::setFocus(const UIControlPtr& value) {
    UIControlPtr old = _focus.lock();
    if (old == value) return;
    if (_isEnabled && value && dynamic_cast<IFocusDisplayObject*>(value.get()) && value->isFocusEnabled() &&
        value->focusManager().get() == this)
        _focus = value;
    else
        _focus.reset();
    // Sent after _focus has changed, so a listener that asks for the focus already sees the new
    // state.
    if (old) old->dispatchEventWith(ui::events::UIEventType::FOCUS_OUT);
    if (_isEnabled) {
        platform::display::Stage* native = nativeStage();
        // Read again rather than taken from value, because value may have been refused or a
        // FOCUS_OUT listener may have moved the focus.
        if (UIControlPtr now = _focus.lock()) {
            if (native) {
                // A native object that already has the focus keeps it; the shared target only
                // fills an empty place. Either way the holder is watched, so that
                // nativeFocus_focusOutHandler hears when it loses the focus.
                if (!native->focus()) native->setFocus(_nativeFocusTarget);
                if (auto nativeFocus = native->focus())
                    nativeFocus->addEventListener(platform::events::FocusEvent::FOCUS_OUT,
                                                  mNativeFocusOutHandler, false, 0, true);
            }
            now->dispatchEventWith(ui::events::UIEventType::FOCUS_IN);
        } else if (native) {
            native->setFocus(nullptr);
        }
    } else {
        _savedFocus = value;
    }
}

// Visits one level only; depth comes from the visitor calling back into this method. Extras need
// their own pass because they are listed apart from the children. An object that is no container
// has nothing to visit.
void DefaultFocusManager::forEachFocusChild(DisplayObject* target,
                                            void (DefaultFocusManager::*visit)(DisplayObject*)) {
    auto* container = dynamic_cast<DisplayObjectContainer*>(target);
    if (!container) return;
    for (int i = 0; i < container->numChildren(); ++i)
        (this->*visit)(container->getChildAt(i).get());
    if (auto* extras = dynamic_cast<IFocusExtras*>(target)) {
        // Copies: a visit may change the lists.
        const auto before = extras->focusExtrasBefore();
        for (const auto& child : before)
            (this->*visit)(child.get());
        const auto after = extras->focusExtrasAfter();
        for (const auto& child : after)
            (this->*visit)(child.get());
    }
}

// Stops at the first focusable control on each branch and leaves what lies inside to that control,
// so nested controls are not reached from here.
void DefaultFocusManager::setFocusManager(DisplayObject* target) {
    if (!target) return;
    if (UIControl* control = asFocusObject(target)) {
        control->setFocusManager(std::static_pointer_cast<DefaultFocusManager>(shared_from_this()));
        return;
    }
    forEachFocusChild(target, &DefaultFocusManager::setFocusManager);
}

// Unlike setFocusManager, this goes on below a focusable control, so anything inside that still
// points to this manager is cleared too. Controls held by another manager keep theirs.
void DefaultFocusManager::clearFocusManager(DisplayObject* target) {
    if (!target) return;
    if (UIControl* control = asFocusObject(target); control && control->focusManager().get() == this) {
        // The focus passes to the control's owner if setFocus accepts it, otherwise to nobody.
        // This happens before the pointer is cleared, so FOCUS_OUT listeners still find the
        // control attached to its manager.
        if (control == _focus.lock().get()) setFocus(control->focusOwner());
        control->setFocusManager(nullptr);
    }
    forEachFocusChild(target, &DefaultFocusManager::clearFocusManager);
}

bool DefaultFocusManager::isValidFocus(const UIControl* child) const {
    return child && child->isFocusEnabled() && child->focusManager().get() == this && child->isEnabled();
}

// The event's target is the object that was added, not the root listening for it, so only the new
// branch is walked.
void DefaultFocusManager::topLevelContainer_addedHandler(const scene::events::EventPtr& event) {
    setFocusManager(dynamic_cast<DisplayObject*>(event->target().get()));
}

void DefaultFocusManager::topLevelContainer_removedHandler(const scene::events::EventPtr& event) {
    clearFocusManager(dynamic_cast<DisplayObject*>(event->target().get()));
}

void DefaultFocusManager::topLevelContainer_touchHandler(const scene::events::EventPtr& event) {
    auto* touchEvent = dynamic_cast<scene::events::TouchEvent*>(event.get());
    auto root = _root.lock();
    if (!touchEvent || !root) return;
    scene::events::TouchPtr touch = touchEvent->getTouch(root.get(), scene::events::TouchPhase::BEGAN);
    if (!touch) return;
    // Each valid ancestor replaces the one before, so the outermost wins: a touch on a valid
    // button inside a valid list focuses the list. With no valid control on the path the candidate
    // stays null and the touch clears the focus.
    UIControl* candidate = nullptr;
    for (DisplayObject* target = touch->target().get(); target; target = target->parent())
        if (UIControl* control = asFocusObject(target); control && isValidFocus(control)) candidate = control;
    setFocus(shared(candidate));
}

void DefaultFocusManager::stage_mouseFocusChangeHandler(const platform::events::EventPtr& event) {
    // The scene decides focus by its own touches; the runtime never moves it on a press.
    event->preventDefault();
}

void DefaultFocusManager::nativeFocus_focusOutHandler(const platform::events::EventPtr& event) {
    platform::display::Stage* native = nativeStage();
    auto* lost = dynamic_cast<platform::display::InteractiveObject*>(event->currentTarget());
    if (!native) return;
    // While a control has focus, the native focus may not stay empty, so the shared target takes
    // it back.
    if (!_focus.expired() && !native->focus()) native->setFocus(_nativeFocusTarget);
    // Tested after the line above: if the same object has the focus again it stays watched,
    // otherwise its listener is dropped.
    if (lost && native->focus().get() != lost)
        lost->removeEventListener(platform::events::FocusEvent::FOCUS_OUT, mNativeFocusOutHandler);
}

} // namespace ui::core
