#pragma once

#include <utility>

namespace platform::lang {

// Puts state back when a scope ends, by return or by error: a flag raised around
// a call, or a value set aside, comes back even when the call throws, without a
// hand-written catch-and-rethrow beside the normal path. `dismiss` keeps the undo
// from running, for state that goes back only when the scope fails.
//
// The undo runs from a destructor, possibly while an error unwinds, so it must
// not throw: plain assignments, not calls that may fail.
template <typename Undo> class [[nodiscard]] ScopeGuard {
  public:
    explicit ScopeGuard(Undo undo) : mUndo(std::move(undo)) {}
    ~ScopeGuard() {
        if (mArmed) mUndo();
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    void dismiss() { mArmed = false; }

  private:
    Undo mUndo;
    bool mArmed = true;
};

} // namespace platform::lang
