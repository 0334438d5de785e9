#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace platform::runtime {

// The loop's pending timeouts and intervals, in due order. Entries due at the same
// time run in the order they were scheduled. Ids are shared by every kind of entry,
// start at 1 and are never 0, so 0 can stand for "no timer" and clearing it is harmless.
class TimerQueue {
  public:
    using Callback = std::function<void()>;
    // Runs one callback; the loop passes a wrapper that catches what escapes.
    using Invoker = std::function<void(const Callback&)>;

    // The smallest delay that is scheduled: a zero or negative delay waits this long,
    // so an entry that re-schedules itself cannot starve the loop.
    static constexpr double kMinimumDelay = 1.0;

    // A repeating entry comes due every `delay` ms until removed; another runs once.
    uint32_t add(double now, double delay, bool repeat, Callback callback);
    // Unknown and stale ids are ignored.
    bool remove(uint32_t id);
    bool contains(uint32_t id) const { return mEntries.contains(id); }
    size_t size() const { return mEntries.size(); }

    std::optional<double> nextDue() const;

    // Runs every entry due at `now`, earliest first. A callback may add or remove
    // entries, its own included; entries it adds are due later than `now`.
    void runDue(double now, const Invoker& invoke);

  private:
    struct Entry {
        double due;
        uint64_t seq;
        double interval; // 0 for one-shot entries
        // Shared so that a call can hold it while the entry is removed or replaced.
        std::shared_ptr<const Callback> callback;
    };
    using Key = std::tuple<double, uint64_t, uint32_t>;

    uint32_t nextId();
    void schedule(uint32_t id, Entry& entry, double due);

    std::unordered_map<uint32_t, Entry> mEntries;
    std::set<Key> mOrder;
    uint32_t mLastId = 0;
    uint64_t mSeq = 0;
};

} // namespace platform::runtime
