#pragma once

#include "gesture/data/Gesture.h"

namespace gesture::data {

// A "tap" description built from its recognition callback and, optionally, the
// callback that hears the tap become possible or impossible.
class TapGesture : public Gesture {
  public:
    explicit TapGesture(const platform::lang::FunctionPtr& recognized,
                        const platform::lang::FunctionPtr& possible = nullptr);
    static std::shared_ptr<TapGesture> create(const platform::lang::FunctionPtr& recognized,
                                              const platform::lang::FunctionPtr& possible = nullptr) {
        return std::make_shared<TapGesture>(recognized, possible);
    }

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    // Its table adds no member: the gesture class list fills the base's.
    static platform::lang::ClassInfo& staticClassInfo();
};

} // namespace gesture::data
