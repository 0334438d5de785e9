#pragma once

#include <cstdint>

namespace platform::text {
class TextField;
}

// What both text editors need alike: the colour a snapshot is cleared to, a
// setter that says whether anything changed, and the selection kept for a text
// object not ready to show it.
namespace ui::controls::text::editor_support {

constexpr uint32_t TRANSPARENT = 0x00FF00FF;

// A selection asked for (or saved) while the editor's text object cannot take
// it, put in place by the editor's pending actions; -1 for none.
struct PendingSelection {
    int32_t begin = -1;
    int32_t end = -1;

    bool pending() const { return begin >= 0; }
    void set(int32_t beginIndex, int32_t endIndex) {
        begin = beginIndex;
        end = endIndex;
    }
    void clear() { begin = end = -1; }
};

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
