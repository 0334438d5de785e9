#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"

#include <span>
#include <string>
#include <vector>

namespace scene::utils {

// Where the scene graph runs (a three-letter platform code and whether that is a
// desktop system), whether the host has a native application object, and whether
// the application is active; work can wait for the next activation. Class-level
// only; every query sets the class up on first use.
class SystemUtil {
  public:
    SystemUtil() = delete;

    // Runs its work once: reads the platform code and listens (weakly) for the
    // native application's "activate" and "deactivate". A host without the
    // application object counts as active for good.
    static void initialize();

    // Calls `call` with `args` unchanged (not fitted to its parameters), at once
    // when active, else at the next "activate". A null call fails with the
    // null-object error when it is run.
    static void executeWhenApplicationIsActive(const platform::lang::FunctionPtr& call,
                                               std::span<const platform::lang::Value> args = {});
    template <typename... A>
    static void executeWhenApplicationIsActive(const platform::lang::FunctionPtr& call, A&&... args) {
        const platform::lang::Value values[] = {platform::lang::Value(std::forward<A>(args))...,
                                                platform::lang::Value()};
        executeWhenApplicationIsActive(call, std::span<const platform::lang::Value>(values, sizeof...(A)));
    }

    static bool isApplicationActive();
    static bool isNativeApp();
    // True for the codes WIN, MAC and LNX.
    static bool isDesktop();
    // The first three characters of the runtime's version string.
    static const std::string& platform();

  private:
    static void onActivate();
    static void onDeactivate();
};

} // namespace scene::utils
