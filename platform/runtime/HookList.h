#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::runtime {

// Callbacks registered with the loop under an id, called in registration order.
// A callback may add or remove hooks, itself included, while the list is being
// walked: removed ones are skipped, added ones wait for the next walk.
template <typename Signature> class HookList {
  public:
    using Hook = std::function<Signature>;

    uint32_t add(Hook hook) {
        mHooks.push_back({++mLastId, std::make_shared<Hook>(std::move(hook))});
        return mLastId;
    }

    void remove(uint32_t id) {
        for (auto& e : mHooks)
            if (e.id == id) e.hook.reset();
        if (mWalking == 0) compact();
    }

    bool empty() const { return mHooks.empty(); }

    // Calls `visit(hook)` for each live hook until it returns true; returns whether
    // one did.
    template <typename Visit> bool walk(Visit&& visit) {
        ++mWalking;
        bool stopped = false;
        size_t n = mHooks.size();
        for (size_t i = 0; i < n && !stopped; ++i) {
            std::shared_ptr<Hook> hook = mHooks[i].hook; // the hook may remove itself
            if (hook) stopped = visit(*hook);
        }
        if (--mWalking == 0) compact();
        return stopped;
    }

  private:
    struct Entry {
        uint32_t id;
        std::shared_ptr<Hook> hook;
    };

    void compact() {
        std::erase_if(mHooks, [](const Entry& e) { return !e.hook; });
    }

    std::vector<Entry> mHooks;
    uint32_t mLastId = 0;
    int mWalking = 0;
};

} // namespace platform::runtime
