#pragma once

#include "scene/events/Event.h"

#include <cstdint>

namespace scene::events {

// The native stage changed size. Its data is an object whose "x" and "y" hold the
// new width and height (the shape of a point, readable by name).
class ResizeEvent : public Event {
  public:
    static constexpr std::string_view RESIZE = "resize";

    ResizeEvent(std::string_view type, int32_t width, int32_t height, bool bubbles = false);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Truncated to integers.
    int32_t width() const;
    int32_t height() const;
};

} // namespace scene::events
