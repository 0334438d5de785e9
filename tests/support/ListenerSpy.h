#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

// Records calls of the listeners it makes, in call order, with their arguments.
// One shared spy instead of counters per test: order and arguments are what the
// tests check.
class ListenerSpy {
  public:
    struct Call {
        std::string name;
        std::vector<platform::lang::Value> args;
    };
    using Action = std::function<void(std::span<const platform::lang::Value>)>;

    // A listener declaring `arity` parameters that logs `name`, then runs `action`.
    platform::lang::FunctionPtr listener(std::string name, int arity = 1, Action action = {});

    void record(std::string name, std::span<const platform::lang::Value> args = {});
    const std::vector<Call>& calls() const { return mCalls; }
    std::vector<std::string> names() const;
    size_t count(const std::string& name) const;
    void clear() { mCalls.clear(); }

  private:
    std::vector<Call> mCalls;
};

} // namespace testing_support
