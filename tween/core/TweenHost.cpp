/*
 * Supplies the engine's millisecond time and handles exceptions that escape callbacks, each
 * through a replaceable function. The two functions live in function-local statics shared by the
 * whole process, and an empty one selects the built-in behaviour. Nothing here locks them, so
 * replace them only while no other thread is using them.
 */
#include "tween/core/TweenHost.h"

#include "platform/lang/Error.h"

#include <chrono>
#include <cstdio>

namespace tween::core {

namespace {
std::function<int32_t()>& clock() {
    static std::function<int32_t()> c;
    return c;
}
std::function<void(std::exception_ptr)>& reporter() {
    static std::function<void(std::exception_ptr)> r;
    return r;
}
} // namespace

int32_t TweenHost::getTimer() {
    if (clock())
        return clock()();
    // Fixed on the first call that uses the default clock, so time counts from there.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

void TweenHost::setClock(std::function<int32_t()> c) { clock() = std::move(c); }

void TweenHost::reportUncaught(std::exception_ptr error) {
    if (reporter()) {
        reporter()(error);
        return;
    }
    try {
        // Rethrowing is how the stored exception's type is recovered; the pointer must not be null
        // here.
        std::rethrow_exception(error);
    } catch (const platform::lang::Error& e) {
        std::fprintf(stderr, "%s\n", e.toString().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Error: unknown exception\n");
    }
}

void TweenHost::setErrorReporter(std::function<void(std::exception_ptr)> r) { reporter() = std::move(r); }

// FIXME: the frame event comes from the runtime's ticker shape; until then tests call the frame update directly.
void TweenHost::attachTicker() {}

void TweenHost::dispatchTick() {}

} // namespace tween::core
