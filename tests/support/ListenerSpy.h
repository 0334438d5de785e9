#pragma once

#include "platform/lang/Function.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

// Records the calls of the listeners it hands out, in call order, so tests
// check order and arguments instead of keeping counters of their own.
class ListenerSpy {
  public:
    struct Call {
        std::string tag;
        std::vector<platform::lang::Value> args;
        // The "type" member of the first argument, when it has one (events do).
        std::string eventType;
    };

    // A listener that declares `arity` parameters and records under `tag`; `then`
    // (optional) runs after recording, with the call's arguments.
    platform::lang::FunctionPtr
    listener(std::string tag, int arity = 1,
             std::function<void(std::span<const platform::lang::Value>)> then = nullptr);

    const std::vector<Call>& calls() const { return mCalls; }
    // The tags in call order.
    std::vector<std::string> tags() const;
    size_t count(std::string_view tag) const;
    void clear() { mCalls.clear(); }

  private:
    std::vector<Call> mCalls;
};

} // namespace test
