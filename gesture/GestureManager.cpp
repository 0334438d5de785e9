/*
 * Turns touch events on a display object into gesture callbacks. Construction builds a recogniser
 * for each usable entry of the record, links them into a chain, ties waiting gestures to those
 * they wait for and then starts listening. A touch event goes through onTouched to loopGesture,
 * which asks the nodes in order and settles conflicts with their r, f and h flags. Verdicts that
 * come later enter through gestureRecognizerStateChange and work on the same flags. Callbacks run
 * in the middle of both paths and may call removeAll, so mRemoved is tested after them before the
 * pass goes on.
 */
#include "gesture/GestureManager.h"

#include "gesture/core/PropGesture.h"
#include "gesture/data/Gesture.h"
#include "gesture/gestures/DoubleTapGestureRecognizer.h"
#include "gesture/gestures/HoldGestureRecognizer.h"
#include "gesture/gestures/PanGestureRecognizer.h"
#include "gesture/gestures/PinchGestureRecognizer.h"
#include "gesture/gestures/RotationGestureRecognizer.h"
#include "gesture/gestures/SwipeGestureRecognizer.h"
#include "gesture/gestures/TapGestureRecognizer.h"
#include "gesture/utils/GestureType.h"
#include "platform/Trace.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/utils/WeakMap.h"
#include "scene/display/DisplayObject.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchPhase.h"

namespace gesture {

using core::PropGesture;
using core::PropGesturePtr;
using platform::lang::Value;
using utils::GestureType;

namespace {

using Registry = platform::utils::WeakMap<scene::display::DisplayObject, std::vector<GestureManagerPtr>>;

// Built on first use, so it does not depend on the order in which source files initialise their
// statics.
Registry& _gestures() {
    static Registry registry;
    return registry;
}

// Every call of the returned function makes a fresh recogniser, so two managers never share one's
// state.
template <typename T> GestureManager::PluginFactory factory() {
    return [] { return std::make_shared<T>(); };
}

} // namespace

const std::vector<std::pair<std::string, GestureManager::PluginFactory>>& GestureManager::_gesturePlugins() {
    static const std::vector<std::pair<std::string, PluginFactory>> plugins = {
        {std::string(GestureType::TAP), factory<gestures::TapGestureRecognizer>()},
        {std::string(GestureType::DOUBLE_TAP), factory<gestures::DoubleTapGestureRecognizer>()},
        {std::string(GestureType::HOLD), factory<gestures::HoldGestureRecognizer>()},
        {std::string(GestureType::PAN), factory<gestures::PanGestureRecognizer>()},
        {std::string(GestureType::SWIPE), factory<gestures::SwipeGestureRecognizer>()},
        {std::string(GestureType::PINCH), factory<gestures::PinchGestureRecognizer>()},
        {std::string(GestureType::ROTATE), factory<gestures::RotationGestureRecognizer>()},
    };
    return plugins;
}

GestureManagerPtr GestureManager::add(const scene::display::DisplayObjectPtr& target,
                                      const platform::lang::ObjectPtr& vars, bool allowSimultaneous) {
    auto manager = std::make_shared<GestureManager>(target, vars, allowSimultaneous);
    // Without a target there is nothing to file the manager under, so the returned pointer is its
    // only owner.
    if (!target) return manager;
    auto& registry = _gestures();
    if (auto* list = registry.find(target))
        list->push_back(manager);
    else
        registry.set(target, {manager});
    return manager;
}

void GestureManager::removeAll(const scene::display::DisplayObjectPtr& target) {
    if (!target) return;
    target->removeEventListeners(scene::events::TouchEvent::TOUCH);
    // The list is moved out before the entry is dropped, so the managers stay alive through the
    // loop below even when the registry was their only owner.
    std::vector<GestureManagerPtr> managers;
    if (auto* list = _gestures().find(target)) managers = std::move(*list);
    _gestures().remove(target);
    for (const auto& manager : managers) {
        // Marked before the timers are stopped, so a report arriving from here on is already
        // ignored.
        manager->mRemoved = true;
        manager->stopTimers();
    }
    // NOTE: a manager in the middle of a chain pass keeps itself alive until the pass ends.
}

// Returns a copy, so the caller may add or remove managers while walking it.
std::vector<GestureManagerPtr> GestureManager::managersOf(const scene::display::DisplayObject* target) {
    const auto* list = _gestures().find(target);
    return list ? *list : std::vector<GestureManagerPtr>();
}

GestureManager::GestureManager(const scene::display::DisplayObjectPtr& target,
                               const platform::lang::ObjectPtr& vars, bool allowSimultaneous)
    : vars(vars ? vars : platform::lang::Object::make()), mTarget(target),
      _allowSimultaneous(allowSimultaneous) {
    _initGesture();
}

GestureManager::~GestureManager() {
    stopTimers();
}

platform::lang::ClassInfo& GestureManager::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture::GestureManager",
                                          &platform::lang::NativeObject::staticClassInfo());
    return info;
}

void GestureManager::registerClass() {
    using T = GestureManager;
    staticClassInfo()
        .property<T>("allowSimultaneous", &T::allowSimultaneous, &T::setAllowSimultaneous)
        .addProperty("startGlobalX",
                     [](const NativeObject& o) { return Value(static_cast<const T&>(o).startGlobalX); })
        .addProperty("startGlobalY",
                     [](const NativeObject& o) { return Value(static_cast<const T&>(o).startGlobalY); })
        .addProperty("target",
                     [](const NativeObject& o) {
                         auto target = static_cast<const T&>(o).target();
                         return target ? Value(target) : Value::null();
                     })
        .addMethod("getTouch", [](NativeObject& o, std::span<const Value>) {
            auto touch = static_cast<T&>(o).getTouch();
            return touch ? Value(touch) : Value::null();
        });
}

void GestureManager::_initGesture() {
    // The order matters: the fail links are looked up in _ref, which attach fills, and the
    // listener comes last so that no touch can meet a half-built chain.
    attach(vars);
    linkGestureCondition();
    if (auto target = mTarget.lock()) {
        target->addEventListener(scene::events::TouchEvent::TOUCH,
                                 platform::lang::Function::bind(this, &GestureManager::onTouched));
    }
}

void GestureManager::attach(const platform::lang::ObjectPtr& record) {
    if (!record) return;
    // Each new node goes in front, so the chain runs in the reverse of the record's order.
    for (const auto& [key, value] : record->members()) {
        const PluginFactory* make = nullptr;
        for (const auto& [kind, f] : _gesturePlugins())
            if (kind == key) make = &f;
        // Keys that name no gesture kind are passed over in silence, because the same record also
        // carries other settings such as "onTouch".
        if (!make) continue;
        auto description = value.asNative<data::Gesture>();
        if (!description) {
            platform::trace("GestureManager: the entry \"" + key +
                            "\" is not a gesture description; skipped");
            continue;
        }
        auto recognizer = (*make)();
        // A recogniser that returns false here is dropped and never enters the chain.
        if (!recognizer->_onInitGesture(description, description->config, this)) continue;
        _firstG =
            PropGesture::create(recognizer, PropGesture::RECOGNIZED_OPERATION, PropGesture::CHECK_OPERATION,
                                PropGesture::UPDATE_OPERATION, _firstG, recognizer->_continuous,
                                recognizer->_priority, recognizer->_numTouchesRequired);
        // Filed under the recogniser's own type, not the record's key. When a kind is attached
        // again, the newer node takes this entry while the older one stays in the chain.
        _ref[recognizer->_gestureType] = _firstG;
    }
}

// Runs after all entries are attached, so a gesture may wait for one that stands later in the
// record. If A waits for B, A's _f points to B and B's _o points back to A, which lets either node
// find the other during a pass.
void GestureManager::linkGestureCondition() {
    for (auto node = _firstG; node; node = node->_next) {
        const auto& description = node->t->_callBack;
        if (!description || !description->requireGestureToFail) continue;
        const std::string& required = description->requireGestureToFail->type;
        auto it = _ref.find(required);
        if (it == _ref.end()) {
            platform::trace("GestureManager: \"" + node->t->_gestureType + "\" waits for \"" + required +
                            "\", which is not attached; the condition is ignored");
            continue;
        }
        const PropGesturePtr& awaited = it->second;
        node->_f = awaited;
        awaited->_o = node;
        node->t->_requireGestureRecognizerToFail = true;
        awaited->t->_requireGestureRecognizerToFail = true;
    }
}

void GestureManager::add(const platform::lang::ObjectPtr& record, bool replaceExist) {
    if (replaceExist) return;
    attach(record);
}

bool GestureManager::remove(std::string_view gestureType) {
    bool found = false;
    for (auto node = _firstG; node;) {
        // Read before the links are cut, since the node's own _next is cleared below.
        auto next = node->_next;
        if (node->t->_gestureType == gestureType) {
            found = true;
            auto prev = node->prev();
            if (prev)
                prev->_next = next;
            else
                _firstG = next;
            if (next) next->_prev = prev;
            node->_prev.reset();
            node->_next.reset();
        }
        node = next;
    }
    return found;
}

PropGesturePtr GestureManager::node(std::string_view gestureType) const {
    auto it = _ref.find(gestureType);
    return it == _ref.end() ? nullptr : it->second;
}

std::vector<PropGesturePtr> GestureManager::chain() const {
    std::vector<PropGesturePtr> nodes;
    for (auto node = _firstG; node; node = node->_next)
        nodes.push_back(node);
    return nodes;
}

// Neither walk is enough alone: _ref still holds nodes that remove() unlinked, and the chain may
// hold older nodes whose _ref entry a later one of the same kind took over.
void GestureManager::stopTimers() {
    for (const auto& [kind, node] : _ref)
        node->t->stopTimers();
    for (auto node = _firstG; node; node = node->_next)
        node->t->stopTimers();
}

void GestureManager::onTouched(const scene::events::EventPtr& event) {
    auto target = mTarget.lock();
    auto* touchEvent = dynamic_cast<scene::events::TouchEvent*>(event.get());
    if (!target || !touchEvent || mRemoved) return;
    // NOTE: callbacks may call removeAll or drop the target; this keeps the manager,
    // and through it the chain, alive until the pass is over.
    auto self = weak_from_this().lock();

    _ts.clear();
    touchEvent->getTouches(target.get(), std::nullopt, _ts);
    if (_ts.empty()) return;
    _t = _ts.front();
    // The start point changes only when the first touch begins; later phases leave it, so it stays
    // available for the whole movement.
    if (_t->phase() == scene::events::TouchPhase::BEGAN) {
        startGlobalX = _t->globalX();
        startGlobalY = _t->globalY();
    }

    // Taking the buffer leaves mPassTouches empty, so a touch event raised inside a callback fills
    // a list of its own. It is cleared and handed back at the end to reuse its capacity.
    TouchList touches;
    touches.swap(mPassTouches);
    touches.assign(_ts.begin(), _ts.end());
    loopGesture(touches, static_cast<int>(touches.size()));

    Value onTouch = vars ? vars->get("onTouch") : Value();
    // Runs after the recognisers, and also when loopGesture returned early, unless one of their
    // callbacks removed the manager.
    if (!mRemoved && onTouch.isFunction() && onTouch.asFunction()->alive()) {
        auto list = platform::lang::Array::make();
        for (const auto& touch : touches)
            list->push(Value(touch));
        Value argument(list);
        onTouch.asFunction()->callWithArity(std::span<const Value>(&argument, 1));
    }
    touches.clear();
    mPassTouches.swap(touches);
}

// The recognised callback comes first. A continuous gesture then gets its first update from the
// same touches and, in exclusive mode, is noted as the candidate for the head; a discrete one is
// finished after the callback.
bool GestureManager::recognise(const PropGesturePtr& node, const TouchList& touches,
                               PropGesturePtr& candidate) {
    node->t->executeGesturRecognizedCallback();
    if (mRemoved) return true;
    if (node->c) {
        node->r = true;
        node->t->updateValue(touches);
        if (mRemoved) return true;
        if (!_allowSimultaneous) candidate = node;
    }
    return false;
}

void GestureManager::loopGesture(const TouchList& touches, int count) {
    PropGesturePtr head = _firstG;
    if (!head) return;
    if (head->r && !head->c) {
        // The first event after a discrete gesture was reported by a state report is consumed.
        head->r = false;
        if (!_allowSimultaneous) return;
    } else if (head->r && head->c && !_allowSimultaneous) {
        // A continuous gesture in progress hears every event alone until it is over.
        head->r = head->t->updateValue(touches);
        return;
    }

    PropGesturePtr candidate;
    for (PropGesturePtr node = head; node;) {
        const auto& recognizer = node->t;
        if (const auto& should = recognizer->_shouldReceiveTouch; should && should->alive()) {
            bool receive = should->call().toBoolean();
            // A refusal ends the pass for the nodes further down too, not just for this one.
            if (mRemoved || !receive) return;
        }
        // With more touches than the node takes, its check is not even called: two touches against
        // n = 1 count as not recognised.
        bool recognized = count <= node->n && recognizer->checkGesture(touches);
        if (mRemoved) return;
        PropGesturePtr waiter = node->waiter();
        if (recognized) {
            // This gesture has succeeded, so the one held back for its failure loses its pending
            // report.
            if (waiter && waiter->h) waiter->h = false;
            PropGesturePtr awaited = node->awaited();
            if (!awaited) {
                if (recognise(node, touches, candidate)) return;
                if (!_allowSimultaneous) break;
            } else if (awaited->r) {
                // The awaited gesture has already won, so this one goes unreported. A discrete
                // winner blocks once and its flag is cleared; a continuous one keeps blocking
                // while its r stays set.
                if (!awaited->c) awaited->r = false;
            } else if (!awaited->f) {
                // No verdict on the awaited gesture yet, so the report is held back. If A waits
                // for B, A.h stays true until B either fails, which reports A, or is recognised,
                // which drops A.
                node->h = true;
            } else {
                // The failure is used up by this one report, so the next recognition has to wait
                // for a new verdict.
                awaited->f = false;
                if (recognise(node, touches, candidate)) return;
                if (waiter) node->r = true;
                if (!_allowSimultaneous) break;
            }
        } else if (waiter) {
            node->f = recognizer->_failed;
            // The waiter was recognised earlier and only lacked this failure, so it is reported
            // now, and both flags are cleared to keep it from being reported twice.
            if (node->f && waiter->h) {
                waiter->t->executeGesturRecognizedCallback();
                if (mRemoved) return;
                if (waiter->c) {
                    waiter->t->updateValue(touches);
                    if (mRemoved) return;
                    waiter->r = true;
                }
                node->f = false;
                waiter->h = false;
                break;
            }
        }
        // Read only now, because callbacks may have relinked the chain. A node taken out by
        // remove() has no _next, which ends the pass.
        node = node->_next;
    }
    // Left until the walk is over so that the links are not rearranged under it. From the next
    // event on, the head branch above serves this gesture alone.
    if (candidate && !_allowSimultaneous) moveToHead(candidate);
}

void GestureManager::gestureRecognizerStateChange(std::string_view name, bool value) {
    if (mRemoved || mTarget.expired()) return;
    auto self = weak_from_this().lock();
    PropGesturePtr node = this->node(name);
    if (!node) {
        platform::trace("GestureManager: a state report of \"" + std::string(name) +
                        "\", which is not attached; ignored");
        return;
    }
    PropGesturePtr waiter = node->waiter();
    if (value) {
        node->t->executeGesturRecognizedCallback();
        if (mRemoved) return;
        if (waiter && waiter->h) waiter->h = false;
        // Being at the head with r set makes the next touch event take one of the early branches
        // of loopGesture, and r also blocks a gesture that waits for this one.
        node->r = true;
        moveToHead(node);
    } else if (waiter) {
        // A failure matters only to a waiter. If that waiter is not held yet, f stays true and
        // loopGesture reports the waiter as soon as it is recognised; if it is held, it is
        // reported here and both flags go back to false.
        node->f = true;
        if (waiter->h) {
            waiter->t->executeGesturRecognizedCallback();
            if (mRemoved) return;
            if (waiter->c) waiter->r = true;
            node->f = false;
            waiter->h = false;
        }
    }
}

// Takes the node out of its place and puts it in front: A, B, C with C moved becomes C, A, B. The
// argument must be the caller's own pointer and not a reference to a chain link, since relinking
// overwrites those links while the node is still in use.
void GestureManager::moveToHead(const PropGesturePtr& node) {
    if (_firstG == node) return;
    PropGesturePtr walk = _firstG;
    while (walk && walk != node)
        walk = walk->_next;
    // A node that remove() took out of the chain stays out.
    if (!walk) return;
    PropGesturePtr prev = node->prev();
    PropGesturePtr next = node->_next;
    if (prev) prev->_next = next;
    if (next) next->_prev = prev;
    _firstG->_prev = node;
    node->_next = _firstG;
    node->_prev.reset();
    _firstG = node;
}

} // namespace gesture
