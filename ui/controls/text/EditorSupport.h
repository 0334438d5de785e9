#pragma once

#include "scene/core/SceneDriver.h"

#include <cstdint>

// What both text editors need alike: the colour a snapshot is cleared to, the
// driver's scale, and a setter that says whether anything changed.
namespace ui::controls::text::editor_support {

constexpr uint32_t TRANSPARENT = 0x00FF00FF;

inline double contentScaleFactor() {
    return scene::core::SceneDriver::current() ? scene::core::SceneDriver::contentScaleFactor() : 1.0;
}

template <typename T> bool change(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace ui::controls::text::editor_support
