#include "platform/runtime/TimerQueue.h"

#include <cmath>

namespace platform::runtime {

namespace {
double effectiveDelay(double delay) {
    // NaN lands here too. An infinite delay is kept: that entry never comes due.
    if (!(delay >= TimerQueue::kMinimumDelay)) return TimerQueue::kMinimumDelay;
    return delay;
}
} // namespace

uint32_t TimerQueue::nextId() {
    // Wrapping after four billion timers must neither hand out 0 nor an id in use.
    do {
        ++mLastId;
    } while (mLastId == 0 || mEntries.contains(mLastId));
    return mLastId;
}

void TimerQueue::schedule(uint32_t id, Entry& entry, double due) {
    entry.due = due;
    entry.seq = mSeq++;
    mOrder.emplace(entry.due, entry.seq, id);
}

uint32_t TimerQueue::add(double now, double delay, bool repeat, Callback callback) {
    double d = effectiveDelay(delay);
    uint32_t id = nextId();
    Entry& entry = mEntries[id];
    entry.interval = repeat ? d : 0;
    entry.callback = std::make_shared<const Callback>(std::move(callback));
    schedule(id, entry, now + d);
    return id;
}

bool TimerQueue::remove(uint32_t id) {
    auto it = mEntries.find(id);
    if (it == mEntries.end()) return false;
    mOrder.erase(Key(it->second.due, it->second.seq, id));
    mEntries.erase(it);
    return true;
}

std::optional<double> TimerQueue::nextDue() const {
    if (mOrder.empty()) return std::nullopt;
    return std::get<0>(*mOrder.begin());
}

void TimerQueue::runDue(double now, const Invoker& invoke) {
    while (!mOrder.empty() && std::get<0>(*mOrder.begin()) <= now) {
        auto node = mOrder.extract(mOrder.begin());
        auto [due, seq, id] = node.value();
        auto it = mEntries.find(id);
        std::shared_ptr<const Callback> callback = it->second.callback;
        if (it->second.interval > 0) {
            // Re-scheduled before the call so that clearing the interval inside it works.
            // A loop that fell behind skips the missed beats instead of firing a burst.
            // The set's node is reused, so a beat allocates nothing.
            Entry& entry = it->second;
            double next = due + entry.interval;
            entry.due = next <= now ? now + entry.interval : next;
            entry.seq = mSeq++;
            node.value() = Key(entry.due, entry.seq, id);
            mOrder.insert(std::move(node));
        } else {
            mEntries.erase(it);
        }
        invoke(*callback);
    }
}

} // namespace platform::runtime
