/*
 * Hands out functions that append each call to one list held by the spy, which the query methods
 * then read.
 */
#include "ListenerSpy.h"

#include <algorithm>

namespace test {

using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::Value;

FunctionPtr ListenerSpy::listener(std::string tag, int arity,
                                  std::function<void(std::span<const Value>)> then) {
    // The function captures this spy by address, so the spy must outlive its listeners and stay in
    // place.
    return Function::make(arity,
                          [this, tag = std::move(tag), then = std::move(then)](std::span<const Value> args) {
                              // The span only views the caller's values, so they are copied to
                              // last beyond the call.
                              Call call{tag, std::vector<Value>(args.begin(), args.end()), {}};
                              if (!args.empty() && args[0].has("type"))
                                  call.eventType = args[0].get("type").toString();
                              // Recording comes first, so a callback that looks into the spy finds
                              // its own call.
                              mCalls.push_back(std::move(call));
                              if (then) then(args);
                              return Value();
                          });
}

std::vector<std::string> ListenerSpy::tags() const {
    std::vector<std::string> out;
    for (auto& c : mCalls)
        out.push_back(c.tag);
    return out;
}

size_t ListenerSpy::count(std::string_view tag) const {
    return static_cast<size_t>(
        std::count_if(mCalls.begin(), mCalls.end(), [&](auto& c) { return c.tag == tag; }));
}

} // namespace test
