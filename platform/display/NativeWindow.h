#pragma once

#include "platform/geom/Rectangle.h"

#include <functional>

namespace platform::display {

// The application's window as the native stage sees it: its place and size on
// the desktop. Setting the bounds moves and resizes the window; the stage then
// follows with "resize".
class NativeWindow {
  public:
    using BoundsGetter = std::function<geom::Rectangle()>;
    using BoundsSetter = std::function<void(const geom::Rectangle&)>;

    // The loop's doors to the real window.
    NativeWindow(BoundsGetter getter, BoundsSetter setter)
        : mGetter(std::move(getter)), mSetter(std::move(setter)) {}

    geom::Rectangle bounds() const { return mGetter(); }
    void setBounds(const geom::Rectangle& value) { mSetter(value); }

  private:
    BoundsGetter mGetter;
    BoundsSetter mSetter;
};

} // namespace platform::display
