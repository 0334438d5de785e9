#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::utils {

// A table with weak keys: an entry does not keep its key object alive and
// vanishes when the key dies. Keys compare by identity. Iteration runs in
// insertion order and skips dead keys, keeping each live key alive while its
// entry is visited; entries may be added or removed meanwhile (an entry added
// during iteration is not visited).
//
// NOTE: a dead key's value is released at the table's next change or walk (or
// purge()), not at the moment the key dies. A value that owns its own key keeps
// the entry alive for good: store such back references weakly.
template <typename K, typename V> class WeakMap {
  public:
    void set(const std::shared_ptr<K>& key, V value) {
        if (!key) return;
        if (V* v = find(key.get())) {
            *v = std::move(value);
            return;
        }
        purge();
        mIndex[key.get()] = mEntries.size();
        mEntries.push_back(Entry{key, key.get(), std::move(value)});
    }

    V* find(const K* key) {
        auto it = key ? mIndex.find(key) : mIndex.end();
        if (it == mIndex.end()) return nullptr;
        Entry& e = mEntries[it->second];
        // An expired entry may share its address with a new object: it is not that object's.
        return e.key.expired() ? nullptr : &e.value;
    }
    const V* find(const K* key) const { return const_cast<WeakMap*>(this)->find(key); }
    V* find(const std::shared_ptr<K>& key) { return find(key.get()); }
    const V* find(const std::shared_ptr<K>& key) const { return find(key.get()); }
    bool has(const K* key) const { return find(key) != nullptr; }
    bool has(const std::shared_ptr<K>& key) const { return find(key.get()) != nullptr; }

    bool remove(const K* key) {
        auto it = key ? mIndex.find(key) : mIndex.end();
        if (it == mIndex.end()) return false;
        Entry& e = mEntries[it->second];
        bool wasLive = !e.key.expired();
        kill(e);
        mIndex.erase(it);
        purge();
        return wasLive;
    }
    bool remove(const std::shared_ptr<K>& key) { return remove(key.get()); }

    void clear() {
        mIndex.clear();
        for (auto& e : mEntries)
            kill(e);
        purge();
    }

    // Live entries.
    size_t size() const {
        size_t n = 0;
        for (auto& e : mEntries)
            n += e.raw && !e.key.expired();
        return n;
    }
    bool empty() const { return size() == 0; }

    // Calls f(const std::shared_ptr<K>&, V&) for each live entry.
    template <typename F> void forEach(F&& f) {
        purge();
        ++mWalking;
        struct Done {
            WeakMap& m;
            ~Done() {
                if (--m.mWalking == 0) m.purge();
            }
        } done{*this};
        // The deque keeps references stable while f adds entries.
        for (size_t i = 0, n = mEntries.size(); i < n; ++i) {
            Entry& e = mEntries[i];
            if (!e.raw) continue;
            if (std::shared_ptr<K> key = e.key.lock()) f(key, e.value);
        }
    }

    std::vector<std::shared_ptr<K>> keys() const {
        std::vector<std::shared_ptr<K>> out;
        for (auto& e : mEntries)
            if (auto k = e.key.lock()) out.push_back(std::move(k));
        return out;
    }

    // Drops the entries of dead keys now (deferred while a walk is running).
    void purge() {
        if (mWalking) return;
        bool any = false;
        for (auto& e : mEntries) {
            if (e.raw && e.key.expired()) kill(e);
            any = any || !e.raw;
        }
        if (!any) return;
        // Values are released here, never inside a walk that may be using them.
        std::deque<Entry> kept;
        for (auto& e : mEntries)
            if (e.raw) kept.push_back(std::move(e));
        mEntries = std::move(kept);
        mIndex.clear();
        for (size_t i = 0; i < mEntries.size(); ++i)
            mIndex[mEntries[i].raw] = i;
    }

  private:
    struct Entry {
        std::weak_ptr<K> key;
        const K* raw; // null once removed
        V value;
    };
    static void kill(Entry& e) {
        e.key.reset();
        e.raw = nullptr;
    }

    std::deque<Entry> mEntries;
    std::unordered_map<const K*, size_t> mIndex;
    int mWalking = 0;
};

} // namespace platform::utils
