#pragma once

#include "gesture/data/Gesture.h"

namespace gesture::data {

// A "pan" description built from its three continuous callbacks.
class PanGesture : public Gesture {
  public:
    PanGesture(const platform::lang::FunctionPtr& began, const platform::lang::FunctionPtr& changed,
               const platform::lang::FunctionPtr& ended = nullptr);
    static std::shared_ptr<PanGesture> create(const platform::lang::FunctionPtr& began,
                                              const platform::lang::FunctionPtr& changed,
                                              const platform::lang::FunctionPtr& ended = nullptr) {
        return std::make_shared<PanGesture>(began, changed, ended);
    }

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    // Its table adds no member: the gesture class list fills the base's.
    static platform::lang::ClassInfo& staticClassInfo();
};

} // namespace gesture::data
