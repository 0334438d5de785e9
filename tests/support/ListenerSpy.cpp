#include "ListenerSpy.h"

#include <algorithm>

namespace testing_support {

platform::lang::FunctionPtr ListenerSpy::listener(std::string name, int arity, Action action) {
    return platform::lang::Function::make(arity, [this, name = std::move(name), action = std::move(action)](
                                                     std::span<const platform::lang::Value> a) {
        record(name, a);
        if (action) action(a);
        return platform::lang::Value();
    });
}

void ListenerSpy::record(std::string name, std::span<const platform::lang::Value> args) {
    mCalls.push_back({std::move(name), std::vector<platform::lang::Value>(args.begin(), args.end())});
}

std::vector<std::string> ListenerSpy::names() const {
    std::vector<std::string> out;
    out.reserve(mCalls.size());
    for (auto& call : mCalls)
        out.push_back(call.name);
    return out;
}

size_t ListenerSpy::count(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(mCalls.begin(), mCalls.end(), [&](const Call& c) { return c.name == name; }));
}

} // namespace testing_support
