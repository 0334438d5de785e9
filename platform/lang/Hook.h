#pragma once

#include "platform/lang/ClassRegistry.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::lang {

// A fault of the program, not of its input: a service a lower layer calls was
// never handed to it (the program skipped its start-up hooks). Not a runtime
// Error, so handlers that catch those do not swallow it.
class UnsetHookError : public std::logic_error {
  public:
    explicit UnsetHookError(const std::string& hook) : std::logic_error("hook " + hook + " was never set") {}
};

// A service a lower layer calls and a layer above provides. Its owner keeps it
// private and sets it together with its other hooks, in one call that start-up
// makes. Read while unset, it throws UnsetHookError wherever an unregistered
// class would be reported (debug builds, tests); a release build reads it empty
// and the caller keeps its quiet default.
template <typename Signature> class Hook {
  public:
    explicit Hook(const char* name) : mName(name) {}

    const char* name() const { return mName; }
    bool isSet() const { return static_cast<bool>(mFunction); }
    void set(std::function<Signature> function) { mFunction = std::move(function); }

    // The service, checked as said above.
    const std::function<Signature>& get() const {
        if (!mFunction && ClassRegistry::checkRegistration()) throw UnsetHookError(mName);
        return mFunction;
    }

  private:
    const char* mName;
    std::function<Signature> mFunction;
};

} // namespace platform::lang
