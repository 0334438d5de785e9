#pragma once

#include <cstdint>

namespace platform::text {
class TextField;
}

// What both text editors need alike: the colour a snapshot is cleared to, the
// driver's scale, and a setter that says whether anything changed.
namespace ui::controls::text::editor_support {

constexpr uint32_t TRANSPARENT = 0x00FF00FF;

// The current driver's content scale factor; 1 without a driver.
double contentScaleFactor();

template <typename T> bool change(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

// The caret index for a point of `field` holding `length` characters: after a
// character when the point is nearer its right edge; on a multiline field
// beside no character, the end of the line at the point (`firstLine` is the
// line shown at the top); otherwise the end of the text.
int32_t caretIndexAtPoint(const platform::text::TextField& field, double x, double y, bool multiline,
                          int32_t length, int32_t firstLine = 0);

} // namespace ui::controls::text::editor_support
