/*
 * Holds what recognisers share: the link to the manager, the description with its callbacks, and
 * one reused event. _onInitGesture must run before anything can be reported, since it supplies
 * both the description and the event. Each report method checks that its callback exists, writes
 * the state into the event and passes both to report(), which makes the call. The base recognises
 * nothing by itself; derived classes override checkGesture and updateValue.
 */
#include "gesture/gestures/GestureRecognizerPlugin.h"

#include "gesture/GestureManager.h"
#include "gesture/data/Gesture.h"
#include "gesture/events/VornGestureEvent.h"
#include "gesture/utils/GestureConfigKey.h"
#include "gesture/utils/GestureState.h"
#include "platform/lang/ClassInfo.h"
#include "scene/display/DisplayObject.h"

namespace gesture::gestures {

using platform::lang::Value;
using utils::GestureState;

GestureRecognizerPlugin::GestureRecognizerPlugin(std::string_view name, int priority,
                                                 bool requireGestureRecognizerToFail, bool continuous,
                                                 int numTouchesRequired)
    : _gestureType(name), _priority(priority), _numTouchesRequired(numTouchesRequired),
      _continuous(continuous), _requireGestureRecognizerToFail(requireGestureRecognizerToFail) {}

GestureRecognizerPlugin::~GestureRecognizerPlugin() = default;

platform::lang::ClassInfo& GestureRecognizerPlugin::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.gestures::GestureRecognizerPlugin",
                                          &platform::lang::NativeObject::staticClassInfo());
    return info;
}

void GestureRecognizerPlugin::registerClass() {
    using T = GestureRecognizerPlugin;
    staticClassInfo()
        .addProperty("_gestureType",
                     [](const NativeObject& o) { return Value(static_cast<const T&>(o)._gestureType); })
        .addProperty("_failed", [](const NativeObject& o) { return Value(static_cast<const T&>(o)._failed); })
        .addProperty("_continuous",
                     [](const NativeObject& o) { return Value(static_cast<const T&>(o)._continuous); })
        .addProperty("_priority",
                     [](const NativeObject& o) { return Value(static_cast<const T&>(o)._priority); })
        .addProperty("_numTouchesRequired", [](const NativeObject& o) {
            return Value(static_cast<const T&>(o)._numTouchesRequired);
        });
}

bool GestureRecognizerPlugin::_onInitGesture(const data::GesturePtr& callback,
                                             const platform::lang::ObjectPtr& config, GestureManager* g) {
    _callBack = callback;
    _config = config;
    _g = g;
    // The token is taken together with the raw pointer, so manager() can tell when that pointer
    // has gone stale. A null manager gets an empty token, which reads as expired.
    mManagerLife = g ? g->lifeToken() : std::weak_ptr<void>();
    if (config) {
        Value should = config->get(utils::GestureConfigKey::SHOULD_RECEIVE_TOUCH);
        // A value that is not a function is ignored, leaving _shouldReceiveTouch as it was.
        if (should.isFunction()) _shouldReceiveTouch = should.asFunction();
    }
    _result = std::make_shared<events::VornGestureEvent>(events::VornGestureEvent::VORN_GESTURE, g, "");
    return true;
}

// Derived classes should reach the manager through here and test for null, because _g keeps its
// old address after the manager is destroyed.
GestureManager* GestureRecognizerPlugin::manager() const {
    return mManagerLife.expired() ? nullptr : _g;
}

void GestureRecognizerPlugin::report(const platform::lang::FunctionPtr& callback,
                                     const events::VornGestureEventPtr& event) {
    // An empty callback and one whose bound object has died are both dropped silently.
    if (!callback || !callback->alive()) return;
    Value argument(event);
    // NOTE: the callback may remove the target, or the manager with it.
    callback->callWithArity(std::span<const Value>(&argument, 1));
}

void GestureRecognizerPlugin::locateInTarget(double x, double y,
                                             std::shared_ptr<platform::geom::Point>& into) const {
    // The point is made before the target is looked up, so `into` is non-null afterwards even if
    // no conversion took place. Later calls write into the same point, and whoever shares the
    // pointer sees the new position.
    if (!into) into = std::make_shared<platform::geom::Point>();
    GestureManager* g = manager();
    if (auto target = g ? g->target() : nullptr) target->globalToLocal(platform::geom::Point(x, y), *into);
}

void GestureRecognizerPlugin::executeGesturRecognizedCallback() {
    // Testing _callBack first also guards _result: both are set in _onInitGesture, so before that
    // call this returns without touching the null event.
    if (!_callBack || !_callBack->recognized) return;
    _result->state = GestureState::RECOGNIZED;
    report(_callBack->recognized, _result);
}

bool GestureRecognizerPlugin::checkGesture(const TouchList&) {
    return false;
}

// The base never ends a continuous gesture; a derived class returns false when its own is over.
bool GestureRecognizerPlugin::updateValue(const TouchList&) {
    return true;
}

void GestureRecognizerPlugin::gesturePossible(bool value) {
    // The flag is stored before the callback check, so _possible stays current even when nobody
    // listens.
    _possible = value;
    if (!_callBack || !_callBack->possible) return;
    _result->state = GestureState::POSSIBLE;
    // The event is reused, so this value also remains readable in later reports of other states.
    _result->possible = value;
    report(_callBack->possible, _result);
}

// Only the state is written here. Movement or scale values must be put into _result beforehand, or
// the callback sees those of an earlier report.
void GestureRecognizerPlugin::gestureBegan() {
    if (!_callBack || !_callBack->began) return;
    _result->state = GestureState::BEGAN;
    report(_callBack->began, _result);
}

void GestureRecognizerPlugin::gestureEnded() {
    if (!_callBack || !_callBack->ended) return;
    _result->state = GestureState::ENDED;
    report(_callBack->ended, _result);
}

} // namespace gesture::gestures
