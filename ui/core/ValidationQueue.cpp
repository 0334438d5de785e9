#include "ui/core/ValidationQueue.h"

#include "platform/lang/ClassInfo.h"
#include "scene/animation/Juggler.h"
#include "scene/core/CurrentDriver.h"
#include "scene/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

namespace ui::core {

using platform::lang::ClassInfo;
using scene::core::CurrentDriver;
using scene::events::EventDispatcher;

namespace {

struct Registration {
    std::weak_ptr<void> sceneLife;
    std::shared_ptr<ValidationQueue> queue;
};

// Keyed by the driver's address, checked against its life token: an entry whose
// driver died is dropped before the address can serve another driver.
std::unordered_map<const EventDispatcher*, Registration>& sceneToValidationQueue() {
    static std::unordered_map<const EventDispatcher*, Registration> map;
    return map;
}

} // namespace

ValidationQueue::ValidationQueue(EventDispatcher* scene) {
    if (!scene) return;
    // Looked up once: the driver keeps its juggler all its life, and a control
    // queued on every invalidation need not find it again.
    mJuggler = CurrentDriver::juggler(*scene);
    mSceneLife = scene->lifeToken();
}

ValidationQueue::~ValidationQueue() {
    for (auto* list : {&_queue, &_delayedQueue})
        for (const Entry& entry : *list) {
            if (entry.control.expired()) continue;
            if (entry.raw->mQueuedIn == this) entry.raw->mQueuedIn = nullptr;
            if (entry.raw->mDelayedIn == this) entry.raw->mDelayedIn = nullptr;
        }
}

ClassInfo& ValidationQueue::staticClassInfo() {
    static ClassInfo info("ui.core::ValidationQueue", &NativeObject::staticClassInfo());
    return info;
}

std::shared_ptr<ValidationQueue> ValidationQueue::forSceneDriver(EventDispatcher* scene) {
    if (!scene) return nullptr;
    auto& map = sceneToValidationQueue();
    auto it = map.find(scene);
    if (it != map.end() && !it->second.sceneLife.expired()) return it->second.queue;
    std::erase_if(map, [](const auto& entry) { return entry.second.sceneLife.expired(); });
    auto queue = std::make_shared<ValidationQueue>(scene);
    map[scene] = Registration{scene->lifeToken(), queue};
    return queue;
}

scene::animation::Juggler* ValidationQueue::liveJuggler() const {
    return mSceneLife.expired() ? nullptr : mJuggler;
}

void ValidationQueue::dispose() {
    if (scene::animation::Juggler* juggler = liveJuggler()) juggler->remove(this);
    mJuggler = nullptr;
}

int32_t ValidationQueue::queueSortFunction(const IValidating& first, const IValidating& second) {
    const int32_t difference = second.depth() - first.depth();
    if (difference > 0) return -1;
    if (difference < 0) return 1;
    return 0;
}

void ValidationQueue::addControl(const std::shared_ptr<IValidating>& control, bool delayIfValidating) {
    if (!control) return;
    if (scene::animation::Juggler* juggler = liveJuggler())
        if (!juggler->contains(this))
            if (auto self = weak_from_this().lock())
                juggler->add(std::shared_ptr<scene::animation::IAnimatable>(self, this));
    IValidating* raw = control.get();
    if (_isValidating && delayIfValidating) {
        if (raw->mDelayedIn == this) return;
        raw->mDelayedIn = this;
        _delayedQueue.push_back(Entry{control, raw, raw->depth()});
        return;
    }
    if (raw->mQueuedIn == this) return;
    raw->mQueuedIn = this;
    Entry entry{control, raw, raw->depth()};
    if (!_isValidating) {
        _queue.push_back(std::move(entry));
        return;
    }
    // The rest of the list is sorted: the newcomer goes after the last control no
    // deeper than it, or to the front of what is still waiting.
    size_t position = _queue.size();
    while (position > mCursor && _queue[position - 1].depth > entry.depth)
        --position;
    _queue.insert(_queue.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
}

void ValidationQueue::takeFromQueue(Entry& entry) {
    if (!entry.control.expired() && entry.raw->mQueuedIn == this) entry.raw->mQueuedIn = nullptr;
}

void ValidationQueue::advanceTime(double) {
    if (_isValidating || _queue.empty()) return;
    _isValidating = true;
    // Depths are read once per pass; controls that died while queued leave here.
    std::erase_if(_queue, [](const Entry& e) { return e.control.expired(); });
    for (Entry& entry : _queue)
        entry.depth = entry.raw->depth();
    std::sort(_queue.begin(), _queue.end(), [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    mCursor = 0;
    try {
        while (mCursor < _queue.size()) {
            Entry& front = _queue[mCursor++];
            takeFromQueue(front);
            // Kept alive for its validation, which may drop its last owner.
            std::shared_ptr<IValidating> control = front.control.lock();
            if (control) control->validate();
        }
    } catch (...) {
        // A catch, not a scope guard: requeueing the delayed controls allocates.
        endPassAfterError();
        throw;
    }
    _queue.clear();
    std::swap(_queue, _delayedQueue);
    for (const Entry& entry : _queue) {
        if (entry.control.expired()) continue;
        entry.raw->mDelayedIn = nullptr;
        entry.raw->mQueuedIn = this;
    }
    mCursor = 0;
    _isValidating = false;
}

void ValidationQueue::endPassAfterError() {
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(mCursor));
    mCursor = 0;
    for (Entry& entry : _delayedQueue) {
        if (entry.control.expired()) continue;
        entry.raw->mDelayedIn = nullptr;
        if (entry.raw->mQueuedIn == this) continue;
        entry.raw->mQueuedIn = this;
        _queue.push_back(std::move(entry));
    }
    _delayedQueue.clear();
    _isValidating = false;
}

} // namespace ui::core
