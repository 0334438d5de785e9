#pragma once

#include "platform/geom/Rectangle.h"

#include <memory>

namespace platform::display {

// A display of the machine. Only the main one is offered: the application
// sizes its window to it at start.
class Screen {
  public:
    // The main display; without a video system, one of the default window size.
    static std::shared_ptr<Screen> mainScreen();
    // The size of the made-up display (1024 x 768 unless set), for a headless
    // program that shows the application as it looks on another screen.
    static void setMadeUpSize(int width, int height);

    // The whole display, and the part of it windows may use (without panels and
    // docks), in desktop coordinates.
    const geom::Rectangle& bounds() const { return mBounds; }
    const geom::Rectangle& visibleBounds() const { return mVisibleBounds; }

    Screen(geom::Rectangle bounds, geom::Rectangle visibleBounds)
        : mBounds(bounds), mVisibleBounds(visibleBounds) {}

  private:
    geom::Rectangle mBounds;
    geom::Rectangle mVisibleBounds;
};

} // namespace platform::display
