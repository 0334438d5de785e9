/*
 * Keeps, for one stage, a map from touch id to the display object that has taken that touch.
 * forStage finds or makes the registry in a process-wide table; claimTouch fills the map and
 * listens to the stage's touch events, and stage_touchHandler clears entries as touches end.
 * claimTouch and removeClaim announce themselves with a "change" event carrying the touch id,
 * whereas the end of a touch clears its entry silently. The stage is held as a raw pointer, so its
 * life token is tested before the stored pointer is dereferenced.
 */
#include "ui/events/ExclusiveTouch.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"

#include <unordered_map>

namespace ui::events {

using platform::lang::ArgumentError;
using platform::lang::ClassInfo;
using scene::display::DisplayObject;
using scene::display::Stage;

namespace {

struct Registration {
    std::weak_ptr<void> stageLife;
    std::shared_ptr<ExclusiveTouch> registry;
};

// Keyed by the stage's address, checked against its life token: an entry whose
// stage died is dropped before the address can be used again.
std::unordered_map<const Stage*, Registration>& stageToObject() {
    static std::unordered_map<const Stage*, Registration> map;
    return map;
}

void purgeDeadStages() {
    std::erase_if(stageToObject(), [](const auto& entry) { return entry.second.stageLife.expired(); });
}

const char* const NULL_STAGE = "Stage cannot be null.";
const char* const INVALID_TOUCH = "Invalid touch. Touch ID must be >= 0.";

} // namespace

ExclusiveTouch::ExclusiveTouch(Stage* stage) : _stage(stage) {
    if (!stage) throw ArgumentError(NULL_STAGE);
    _stageLife = stage->lifeToken();
}

ExclusiveTouch::~ExclusiveTouch() {
    // The handler is bound to this object, so the stage must not keep it past this point. A dead
    // stage has nothing to detach from, and its pointer dangles.
    if (_stageListenerCount > 0 && !_stageLife.expired() && mTouchHandler)
        _stage->removeEventListener(scene::events::TouchEvent::TOUCH, mTouchHandler);
}

ClassInfo& ExclusiveTouch::staticClassInfo() {
    static ClassInfo info("ui.events::ExclusiveTouch", &scene::events::EventDispatcher::staticClassInfo());
    return info;
}

std::shared_ptr<ExclusiveTouch> ExclusiveTouch::forStage(Stage* stage) {
    if (!stage) throw ArgumentError(NULL_STAGE);
    purgeDeadStages();
    auto& entry = stageToObject()[stage];
    // operator[] has just inserted an empty entry for an unknown stage, so a null registry means
    // first use.
    if (!entry.registry) entry = Registration{stage->lifeToken(), std::make_shared<ExclusiveTouch>(stage)};
    return entry.registry;
}

void ExclusiveTouch::disposeForStage(Stage* stage) {
    // Drops the table's reference only: a caller that still holds the registry keeps it, separate
    // from the one a later forStage makes.
    stageToObject().erase(stage);
    purgeDeadStages();
}

const ExclusiveTouch::Listener& ExclusiveTouch::touchHandler() {
    // Bound once and kept, so that adding and removing are given the same listener.
    if (!mTouchHandler)
        mTouchHandler = platform::lang::Function::bind(this, &ExclusiveTouch::stage_touchHandler);
    return mTouchHandler;
}

bool ExclusiveTouch::claimTouch(int32_t touchID, DisplayObject* target) {
    if (!target) throw ArgumentError("Target cannot be null.");
    // A new stage could sit at a dead one's address, so the token is tested before the pointers
    // are compared.
    if (_stageLife.expired() || target->stage() != _stage)
        throw ArgumentError(
            "Target cannot claim a touch on the selected stage because it appears on a different stage.");
    if (touchID < 0) throw ArgumentError(INVALID_TOUCH);
    // A target on a stage is owned by its parent, so it has an owner to watch.
    auto claimant = std::static_pointer_cast<DisplayObject>(target->shared_from_this());
    auto it = _claims.find(touchID);
    if (it != _claims.end()) {
        if (!it->second.expired()) return false;
        // A claimant that died holds nothing; its entry, counted already, still
        // ends with the touch.
        it->second = claimant;
    } else {
        _claims.emplace(touchID, claimant);
        if (_stageListenerCount == 0)
            _stage->addEventListener(scene::events::TouchEvent::TOUCH, touchHandler());
        ++_stageListenerCount;
    }
    // Sent after the map is updated, so a listener that calls getClaim already sees the new
    // claimant.
    dispatchEventWith(scene::events::Event::CHANGE, false, platform::lang::Value(touchID));
    return true;
}

void ExclusiveTouch::removeClaim(int32_t touchID) {
    auto it = _claims.find(touchID);
    // An unknown id, negative ones included, is ignored without an event.
    if (it == _claims.end()) return;
    _claims.erase(it);
    dispatchEventWith(scene::events::Event::CHANGE, false, platform::lang::Value(touchID));
}

scene::display::DisplayObjectPtr ExclusiveTouch::getClaim(int32_t touchID) {
    if (touchID < 0) throw ArgumentError(INVALID_TOUCH);
    auto it = _claims.find(touchID);
    // Null means either no claim or a claimant that has died; the two look alike to the caller.
    return it == _claims.end() ? nullptr : it->second.lock();
}

void ExclusiveTouch::stage_touchHandler(const std::shared_ptr<scene::events::TouchEvent>& event) {
    if (!event || _stageLife.expired()) return;
    for (auto it = _claims.begin(); it != _claims.end();) {
        if (event->getTouch(_stage, scene::events::TouchPhase::ENDED, it->first)) {
            // erase returns the next entry, so the loop steps on by itself only when nothing was
            // removed. After claims on touches 0 and 3, the end of touch 3 drops its entry and
            // takes the count from 2 to 1, so the listener stays for touch 0.
            it = _claims.erase(it);
            --_stageListenerCount;
        } else {
            ++it;
        }
    }
    if (_stageListenerCount <= 0) {
        _stageListenerCount = 0;
        _stage->removeEventListener(scene::events::TouchEvent::TOUCH, touchHandler());
    }
}

} // namespace ui::events
