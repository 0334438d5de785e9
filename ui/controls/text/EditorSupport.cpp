/*
 * Turns a point on a text field into a caret index, trying the character under it first.
 */
#include "ui/controls/text/EditorSupport.h"

#include "platform/lang/Error.h"
#include "platform/lang/Value.h"
#include "platform/text/TextField.h"
#include "platform/text/TextLineMetrics.h"

namespace ui::controls::text::editor_support {

int32_t caretIndexAtPoint(const platform::text::TextField& field, double x, double y, bool multiline,
                          int32_t length, int32_t firstLine) {
    int32_t index = field.getCharIndexAtPoint(x, y);
    // A box at x 10, 8 wide: x 15 is 3 from the right edge, 5 from the left, so the index grows; x
    // 14 ties and keeps it.
    if (index >= 0) {
        // Nearer the character's right edge: the caret goes after it.
        if (auto box = field.getCharBoundaries(index); box && (box->x + box->width - x) < (x - box->x))
            ++index;
        return index;
    }
    if (multiline) {
        try {
            const int32_t line =
                platform::lang::Value(y / field.getLineMetrics(0)->height).toInt32() + firstLine;
            index = field.getLineOffset(line) + field.getLineLength(line);
            // Offset plus length is where the next line starts, so the caret steps back onto this
            // line.
            if (index != length) --index;
        } catch (const platform::lang::Error&) {
            // Below the last line: the end of the text.
            index = length;
        }
        return index;
    }
    index = field.getCharIndexAtPoint(x, field.getLineMetrics(0)->ascent / 2);
    return index < 0 ? length : index;
}

} // namespace ui::controls::text::editor_support
