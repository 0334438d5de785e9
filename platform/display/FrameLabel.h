#pragma once

#include "platform/lang/NativeObject.h"

#include <string>

namespace platform::display {

// A named frame of a movie clip's timeline.
class FrameLabel : public lang::NativeObject {
  public:
    FrameLabel(std::string name, int frame) : mName(std::move(name)), mFrame(frame) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& name() const { return mName; }
    int frame() const { return mFrame; }

  private:
    std::string mName;
    int mFrame;
};

} // namespace platform::display
