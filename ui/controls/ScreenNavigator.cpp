/*
 * Shows one screen at a time from a list of named items and changes screens through a replaceable
 * transition function. Showing a screen creates it, unwires the old one, wires the item's event
 * actions and calls the transition; the completion callback then removes the old screen and runs a
 * request that arrived meanwhile. While a transition is active, requests to show or clear are only
 * recorded, and a later one replaces an earlier one. Listeners made for string actions are saved
 * under the screen's ID so that they can be removed again.
 */
#include "ui/controls/ScreenNavigator.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "ui/controls/IScreen.h"
#include "ui/core/IValidating.h"

#include <algorithm>
#include <cmath>

namespace ui::controls {

using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativePtr;
using platform::lang::Value;
using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;
using scene::events::Event;

namespace {

// A linear search by key over a list of pairs; it gives the end iterator when the key is absent.
template <typename Map> auto findEntry(Map& map, const std::string& key) {
    return std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == key; });
}

} // namespace

const FunctionPtr& ScreenNavigator::defaultTransition() {
    static const FunctionPtr fn = Function::make(3, [](std::span<const Value> args) {
        // A transition gets the old screen, the new screen and a completion function. This one
        // calls the third at once, so the change is finished before the transition call returns.
        if (args.size() > 2 && args[2].isFunction()) args[2].asFunction()->call();
        return Value();
    });
    return fn;
}

platform::lang::ClassInfo& ScreenNavigator::staticClassInfo() {
    static platform::lang::ClassInfo info("ui.controls::ScreenNavigator", &UIControl::staticClassInfo());
    return info;
}

void ScreenNavigator::registerClass() {
    // The active screen and its ID are registered without setters, so they can only be read by
    // name.
    staticClassInfo()
        .addProperty("activeScreenID",
                     [](const platform::lang::NativeObject& o) {
                         return Value(static_cast<const ScreenNavigator&>(o).activeScreenID());
                     })
        .addProperty("activeScreen",
                     [](const platform::lang::NativeObject& o) {
                         return Value(static_cast<const ScreenNavigator&>(o).activeScreen());
                     })
        .property<ScreenNavigator>("clipContent", &ScreenNavigator::clipContent,
                                   &ScreenNavigator::setClipContent)
        .addProperty(
            "autoSizeMode",
            [](const platform::lang::NativeObject& o) {
                return Value(static_cast<const ScreenNavigator&>(o).autoSizeMode());
            },
            [](platform::lang::NativeObject& o, const Value& v) {
                static_cast<ScreenNavigator&>(o).setAutoSizeMode(v.toString());
            });
}

ScreenNavigator::ScreenNavigator() {
    transition = defaultTransition();
    mTransitionComplete = Function::bind(this, &ScreenNavigator::transitionComplete);
    mActiveScreenResize = Function::bind(this, &ScreenNavigator::activeScreen_resizeHandler);
    mStageResize = Function::bind(this, &ScreenNavigator::stage_resizeHandler);
    resolveSignalType();
    addEventListener(Event::ADDED_TO_STAGE,
                     Function::bind(this, &ScreenNavigator::screenNavigator_addedToStageHandler));
    addEventListener(Event::REMOVED_FROM_STAGE,
                     Function::bind(this, &ScreenNavigator::screenNavigator_removedFromStageHandler));
}

void ScreenNavigator::resolveSignalType() {
    // A type found earlier is kept. While it is null, findSignal returns null for every name and
    // all actions are wired as events.
    if (SIGNAL_TYPE) return;
    // Without the shell there are no signals; every member is then a plain value.
    SIGNAL_TYPE = platform::lang::findDefinitionByName("signals.ISignal");
}

NativePtr ScreenNavigator::findSignal(const DisplayObject& screen, std::string_view name) {
    // A null result tells the caller to treat the name as an event type. Checking hasProperty
    // first means that an event name which is no member of the screen is never read as one.
    if (!SIGNAL_TYPE || !screen.hasProperty(name)) return nullptr;
    Value member = screen.getProperty(name);
    if (!member.isNative() || !member.asNative()) return nullptr;
    const NativePtr& object = member.asNative();
    return object->classInfo().isSubclassOf(*SIGNAL_TYPE) ? object : nullptr;
}

void ScreenNavigator::setClipContent(bool value) {
    if (_clipContent == value) return;
    _clipContent = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ScreenNavigator::setAutoSizeMode(std::string_view value) {
    if (_autoSizeMode == value) return;
    _autoSizeMode = value;
    // The screen already showing has to gain or lose its resize listener now, since showScreen
    // only sets it up for screens shown later.
    if (_activeScreen) {
        if (_autoSizeMode == AUTO_SIZE_MODE_CONTENT)
            _activeScreen->addEventListener(Event::RESIZE, mActiveScreenResize);
        else
            _activeScreen->removeEventListener(Event::RESIZE, mActiveScreenResize);
    }
    invalidate(INVALIDATION_FLAG_SIZE);
}

// The result points into the list, so it must not be kept across a change to the list. showScreen
// copies the item pointer out of it for that reason.
ScreenNavigatorItemPtr* ScreenNavigator::findItem(const std::string& id) {
    auto it = findEntry(_screens, id);
    return it == _screens.end() ? nullptr : &it->second;
}

DisplayObjectPtr ScreenNavigator::showScreen(const std::string& id) {
    ScreenNavigatorItemPtr* found = findItem(id);
    // This test comes before the queueing, so an undefined ID fails at the call and not when the
    // transition ends.
    if (!found)
        throw platform::lang::IllegalOperationError("Screen with id '" + id +
                                                    "' cannot be shown because it has not been defined.");
    // Showing "a" and then "b" during a transition leaves only "b" waiting, and it also cancels a
    // waiting clear. Null is returned because the screen has not been made yet.
    if (_transitionIsActive) {
        _nextScreenID = id;
        _clearAfterTransition = false;
        return nullptr;
    }
    if (_activeScreenID == id && _activeScreen) return _activeScreen;

    // Everything that can fail happens before anything changes, so a bad action or
    // a failing definition leaves the navigator as it was and usable.
    ScreenNavigatorItemPtr item = *found;
    for (const auto& [name, action] : item->events->members())
        if (!action.isFunction() && !action.isString())
            throw platform::lang::TypeError("Unknown event action defined for screen:" + action.toString());
    DisplayObjectPtr screen = item->getScreen();

    // Both are saved before the clear below, which nulls the active screen and item and, when
    // passed false, does not record them as previous.
    _previousScreenInTransition = _activeScreen;
    mPreviousItem = mActiveItem;
    if (_activeScreen) clearScreenInternal(false);
    _transitionIsActive = true;

    // Keep ourselves alive to the end: a listener may drop the last owner.
    auto self = std::static_pointer_cast<ScreenNavigator>(shared_from_this());
    _activeScreen = screen;
    mActiveItem = item;
    // A screen need not implement IScreen; any other display object is shown without being told
    // its ID or owner.
    if (auto* asScreen = dynamic_cast<IScreen*>(screen.get())) {
        asScreen->setScreenID(id);
        asScreen->setOwner(self);
    }
    _activeScreenID = id;

    SavedListeners saved;
    for (const auto& [name, action] : item->events->members()) {
        // A signal member takes precedence over an event of the same name.
        NativePtr signal = findSignal(*screen, name);
        FunctionPtr listener;
        if (action.isFunction()) {
            listener = action.asFunction();
        } else {
            // A string action is the ID of the screen to show. Its listener exists only through
            // this call, so it is saved for unwireActions; a function action can be found again in
            // the item itself.
            listener = signal ? createScreenSignalListener(action.toString(), signal)
                              : createScreenEventListener(action.toString());
            saved.emplace_back(name, listener);
        }
        if (signal) {
            Value arg(listener);
            signal->callMethod("add", std::span<const Value>(&arg, 1));
        } else {
            screen->addEventListener(name, listener);
        }
    }
    if (auto it = findEntry(_screenEvents, id); it != _screenEvents.end())
        it->second = std::move(saved);
    else
        _screenEvents.emplace_back(id, std::move(saved));

    if (_autoSizeMode == AUTO_SIZE_MODE_CONTENT || !stage())
        screen->addEventListener(Event::RESIZE, mActiveScreenResize);
    // The old screen is still a child as well, and stays one until transitionComplete, so the
    // transition has both to work with.
    addChild(screen);
    invalidate(INVALIDATION_FLAG_SELECTED);
    // Validating now lets draw size the new screen before the transition sees it. A queue that is
    // already validating is not entered again.
    if (_validationQueue && !_validationQueue->isValidating()) _validationQueue->advanceTime(0);

    // With the default transition the order of events is TRANSITION_START, TRANSITION_COMPLETE,
    // CHANGE, because completion runs inside the transition call.
    dispatchEventWith(TRANSITION_START);
    Value args[] = {Value(_previousScreenInTransition), Value(_activeScreen), Value(mTransitionComplete)};
    transition->call(args); // may complete at once and show a queued screen
    dispatchEventWith(Event::CHANGE);
    // This can differ from the screen asked for, or be null, if the transition completed at once
    // and a queued request ran.
    return _activeScreen;
}

void ScreenNavigator::clearScreen() {
    if (_transitionIsActive) {
        _nextScreenID.clear();
        _clearAfterTransition = true;
        return;
    }
    auto self = std::static_pointer_cast<ScreenNavigator>(shared_from_this());
    // With no active screen this returns before starting a transition, but CLEAR is dispatched all
    // the same.
    clearScreenInternal(true);
    dispatchEventWith(CLEAR);
}

// Undoes the wiring done in showScreen. It reads _activeScreen, so it has to run before that is
// cleared.
void ScreenNavigator::unwireActions(const ScreenNavigatorItem& item, const SavedListeners* saved) {
    for (const auto& [name, action] : item.events->members()) {
        FunctionPtr listener;
        if (action.isFunction()) {
            listener = action.asFunction();
        } else if (action.isString() && saved) {
            if (auto it = findEntry(*saved, name); it != saved->end()) listener = it->second;
        }
        // A string action without a saved listener has nothing to remove, for example when no
        // listeners were saved under the ID.
        if (!listener) continue;
        if (NativePtr signal = findSignal(*_activeScreen, name)) {
            Value arg(listener);
            signal->callMethod("remove", std::span<const Value>(&arg, 1));
        } else {
            _activeScreen->removeEventListener(name, listener);
        }
    }
}

// With true the screen leaves through a transition to nothing. With false the caller handles what
// follows, and the screen remains a child for now.
void ScreenNavigator::clearScreenInternal(bool displayTransition) {
    if (!_activeScreen) return;
    auto events = findEntry(_screenEvents, _activeScreenID);
    if (mActiveItem) unwireActions(*mActiveItem, events == _screenEvents.end() ? nullptr : &events->second);
    if (displayTransition) {
        _transitionIsActive = true;
        _previousScreenInTransition = _activeScreen;
        mPreviousItem = mActiveItem;
    }
    // The entry is erased and the active state cleared before the transition runs, because the
    // transition may complete at once and show a queued screen. That would change the list under
    // this iterator, and the new screen's state would be wiped by the lines below.
    if (events != _screenEvents.end()) _screenEvents.erase(events);
    _activeScreen = nullptr;
    _activeScreenID.clear();
    mActiveItem = nullptr;
    if (displayTransition) {
        Value args[] = {Value(_previousScreenInTransition), Value(nullptr), Value(mTransitionComplete)};
        transition->call(args);
    }
    invalidate(INVALIDATION_FLAG_SELECTED);
}

// The order of adding is the order in which getScreenIDs lists the screens.
void ScreenNavigator::addScreen(const std::string& id, ScreenNavigatorItemPtr item) {
    if (findItem(id))
        throw platform::lang::IllegalOperationError(
            "Screen with id '" + id + "' already defined. Cannot add two screens with the same id.");
    _screens.emplace_back(id, std::move(item));
}

void ScreenNavigator::removeScreen(const std::string& id) {
    if (!findItem(id))
        throw platform::lang::IllegalOperationError("Screen '" + id +
                                                    "' cannot be removed because it has not been added.");
    // During a transition this only queues the clear. The active item is also held by mActiveItem,
    // so its actions can still be unwired after the entry is gone.
    if (_activeScreenID == id && _activeScreen) clearScreen();
    _screens.erase(findEntry(_screens, id));
}

void ScreenNavigator::removeAllScreens() {
    // During a transition this also drops a queued show, whose ID could no longer be found once
    // the list is empty.
    clearScreen();
    _screens.clear();
}

bool ScreenNavigator::hasScreen(const std::string& id) const {
    return findEntry(_screens, id) != _screens.end();
}

ScreenNavigatorItemPtr ScreenNavigator::getScreen(const std::string& id) const {
    auto it = findEntry(_screens, id);
    return it == _screens.end() ? nullptr : it->second;
}

// The IDs are appended to the vector passed in: {"x"} with screens "a" and "b" gives {"x", "a",
// "b"}.
std::vector<std::string> ScreenNavigator::getScreenIDs(std::vector<std::string> result) const {
    for (const auto& entry : _screens)
        result.push_back(entry.first);
    return result;
}

void ScreenNavigator::dispose() {
    // Unwires the actions while the active screen is still known, and starts no transition.
    clearScreenInternal(false);
    UIControl::dispose();
}

void ScreenNavigator::draw() {
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool selectionInvalid = isInvalid(INVALIDATION_FLAG_SELECTED);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);

    // The call stands first so that it runs every time; after a true sizeInvalid it would be
    // skipped and the navigator not measured.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    if ((sizeInvalid || selectionInvalid) && _activeScreen) {
        // A dimension that already matches is not set. If a screen 320 wide gave the navigator its
        // width of 320, setWidth is not called on it.
        if (_activeScreen->width() != actualWidth) _activeScreen->setWidth(actualWidth);
        if (_activeScreen->height() != actualHeight) _activeScreen->setHeight(actualHeight);
    }
    if (stylesInvalid || sizeInvalid) {
        if (_clipContent) {
            // An existing clip rectangle keeps its x and y; only its width and height follow the
            // navigator.
            platform::geom::Rectangle clip = clipRect() ? *clipRect() : platform::geom::Rectangle();
            clip.width = actualWidth;
            clip.height = actualHeight;
            setClipRect(&clip);
        } else {
            setClipRect(nullptr);
        }
    }
}

// NaN marks a dimension as not set explicitly. With an explicit width of 200 and no height, an 800
// by 600 stage gives 200 by 600 in stage mode, while a screen 150 high gives 200 by 150 in content
// mode. Without a stage the content is used in either mode.
bool ScreenNavigator::autoSizeIfNeeded() {
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    scene::display::Stage* onStage = stage();
    const bool contentSized = _autoSizeMode == AUTO_SIZE_MODE_CONTENT || !onStage;
    // The screen is brought up to date first, because its width and height are read below.
    if (contentSized) core::validateIfValidating(_activeScreen.get());
    double newWidth = explicitWidth;
    if (needsWidth)
        newWidth = contentSized ? (_activeScreen ? _activeScreen->width() : 0) : onStage->stageWidth();
    double newHeight = explicitHeight;
    if (needsHeight)
        newHeight = contentSized ? (_activeScreen ? _activeScreen->height() : 0) : onStage->stageHeight();
    return setSizeInternal(newWidth, newHeight, false);
}

void ScreenNavigator::transitionComplete() {
    // A listener may drop the last owner of the navigator.
    auto self = std::static_pointer_cast<ScreenNavigator>(shared_from_this());
    // Lowered before the queued request runs at the end, which would otherwise just be queued
    // again.
    _transitionIsActive = false;
    dispatchEventWith(TRANSITION_COMPLETE);
    if (_previousScreenInTransition) {
        // The local keeps the old screen alive until its removal is done, while the member is
        // already empty.
        DisplayObjectPtr previous = std::move(_previousScreenInTransition);
        // Only a screen that its item made is disposed of; an instance supplied to the item may be
        // shown again.
        const bool dispose = mPreviousItem && mPreviousItem->makesScreens();
        if (auto* asScreen = dynamic_cast<IScreen*>(previous.get())) {
            asScreen->setScreenID({});
            asScreen->setOwner(nullptr);
        }
        previous->removeEventListener(Event::RESIZE, mActiveScreenResize);
        // The previous screen may be shown again right now (an instance item that is
        // also the active screen); it is then left in place.
        if (previous != _activeScreen) removeChild(previous.get(), dispose);
        _previousScreenInTransition = nullptr;
        mPreviousItem = nullptr;
    }
    // The queued ID is passed as a copy, because the nested showScreen may complete its transition
    // at once and run this method again, which clears the member.
    if (_clearAfterTransition)
        clearScreen();
    else if (!_nextScreenID.empty())
        showScreen(std::string(_nextScreenID));
    _nextScreenID.clear();
    _clearAfterTransition = false;
}

FunctionPtr ScreenNavigator::createScreenEventListener(const std::string& screenID) {
    // Held weakly, since the navigator holds the screen and the screen holds this listener; a
    // strong pointer would close a cycle. Once the navigator is gone the listener does nothing.
    std::weak_ptr<ScreenNavigator> weak = std::static_pointer_cast<ScreenNavigator>(shared_from_this());
    return Function::make(1, [weak, screenID](std::span<const Value>) {
        if (auto navigator = weak.lock()) navigator->showScreen(screenID);
        return Value();
    });
}

FunctionPtr ScreenNavigator::createScreenSignalListener(const std::string& screenID,
                                                        const NativePtr& signal) {
    std::weak_ptr<ScreenNavigator> weak = std::static_pointer_cast<ScreenNavigator>(shared_from_this());
    Value valueClasses = signal->getProperty("valueClasses");
    size_t count = 0;
    // The length sets only the declared parameter count: one class gives 1, while none or two give
    // 0. The listener ignores its arguments in every case.
    if (valueClasses.isArray())
        count = valueClasses.asArray()->length();
    else if (valueClasses.isNative() && valueClasses.asNative())
        count = static_cast<size_t>(valueClasses.asNative()->getProperty("length").toNumber());
    // Declared as taking no parameters when it accepts any number of them.
    return Function::make(count == 1 ? 1 : 0, [weak, screenID](std::span<const Value>) {
        if (auto navigator = weak.lock()) navigator->showScreen(screenID);
        return Value();
    });
}

void ScreenNavigator::screenNavigator_addedToStageHandler(const scene::events::EventPtr&) {
    scene::display::Stage* onStage = stage();
    // A repeated event for the same stage must not add a second listener.
    if (!onStage || onStage == mListenedStage) return;
    mListenedStage = onStage;
    mListenedStageLife = onStage->lifeToken();
    onStage->addEventListener(Event::RESIZE, mStageResize);
}

void ScreenNavigator::screenNavigator_removedFromStageHandler(const scene::events::EventPtr&) {
    // The stage is held as a plain pointer, so the life token decides whether it may still be
    // used.
    if (mListenedStage && !mListenedStageLife.expired())
        mListenedStage->removeEventListener(Event::RESIZE, mStageResize);
    mListenedStage = nullptr;
    mListenedStageLife.reset();
}

void ScreenNavigator::activeScreen_resizeHandler(const scene::events::EventPtr&) {
    // Resizes during validation include those that draw causes by sizing the screen, and they must
    // not invalidate the navigator again.
    if (_isValidating || _autoSizeMode != AUTO_SIZE_MODE_CONTENT) return;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void ScreenNavigator::stage_resizeHandler(const scene::events::EventPtr&) {
    // This happens in either mode; in content mode the next measurement simply does not use the
    // stage's size.
    invalidate(INVALIDATION_FLAG_SIZE);
}

} // namespace ui::controls
