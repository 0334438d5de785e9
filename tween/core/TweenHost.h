#pragma once

#include <cstdint>
#include <exception>
#include <functional>

namespace tween::core {

// What the engine takes from its host: the millisecond clock and the path for
// errors that escape a callback during a frame. Tests install a manual clock.
class TweenHost {
public:
    TweenHost() = delete;

    static int32_t getTimer();
    // An empty function restores the default clock.
    static void setClock(std::function<int32_t()> clock);

    // Errors thrown by callbacks while the ticker renders end here and the frame
    // goes on; an empty function restores the default (printing to stderr).
    static void reportUncaught(std::exception_ptr error);
    static void setErrorReporter(std::function<void(std::exception_ptr)> reporter);

    // Hooks the frame update and the garbage pass to the frame event (once the
    // roots exist) and dispatches the "tick" event after every frame update.
    static void attachTicker();
    static void dispatchTick();
};

} // namespace tween::core
