#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace scene::display::graphics {

// A free list whose objects live in the pool's own storage: objects taken out
// are lent, not given away, so one that is never handed back is not lost
// memory, only unused. Addresses stay valid for the life of the pool. Never
// trimmed. Objects taken come back with whatever values they had.
template <typename T> class ObjectPool {
  public:
    T* take() {
        if (mFree.empty()) return &mStorage.emplace_back();
        T* object = mFree.back();
        mFree.pop_back();
        return object;
    }
    void give(T* object) { mFree.push_back(object); }

    size_t numFree() const { return mFree.size(); }
    size_t numMade() const { return mStorage.size(); }

  private:
    std::deque<T> mStorage;
    std::vector<T*> mFree;
};

} // namespace scene::display::graphics
