#pragma once

namespace scene::animation {

// Something a juggler hands the passed time once per frame.
class IAnimatable {
  public:
    virtual ~IAnimatable() = default;

    // `time`: seconds since the previous call.
    virtual void advanceTime(double time) = 0;
};

} // namespace scene::animation
