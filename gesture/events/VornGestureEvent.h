#pragma once

#include "gesture/Forward.h"
#include "platform/geom/Point.h"
#include "scene/events/Event.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace gesture::events {

// What a gesture callback receives. Handed to callbacks directly, never dispatched
// through the display tree; a recogniser reuses one for all its reports, so a
// field keeps its value until a later report writes it.
//
// The event does not own its manager (the manager owns the recogniser that owns
// the event): gm() is null once the manager is gone.
class VornGestureEvent : public scene::events::Event {
  public:
    static constexpr std::string_view VORN_GESTURE = "vornGesture";

    VornGestureEvent(std::string_view type, GestureManager* gm, std::string_view state = "");

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    GestureManager* gm() const;

    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    std::string state;
    double dx = NaN;
    double dy = NaN;
    // Shared with the recogniser that keeps updating it (pinch, rotation).
    std::shared_ptr<platform::geom::Point> localLocation;
    double dScale = NaN;
    double rotation = NaN;
    double interval = NaN;
    bool possible = false;

  private:
    GestureManager* mGm;
    std::weak_ptr<void> mGmLife;
};

} // namespace gesture::events
