#pragma once

namespace tween {

// The engine's process-wide state as one unit.
class TweenEngine {
  public:
    TweenEngine() = delete;
    // Drops every tween, the registry, the roots and the activated plugins, so
    // that the next tween starts a fresh engine (shutdown, and tests).
    static void reset();
};

} // namespace tween
