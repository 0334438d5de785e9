#pragma once

#include <memory>
#include <vector>

namespace shell::base {
class ZvLabel;
}

namespace laboratory::view::property {

// Lays the text buttons of a panel out side by side on one line between two
// edges: the first flush with the left edge, the last flush with the right,
// any others spread evenly between them; a lone caption stands in the middle.
// When the captions do not fit with `gap` between each (a long word in one
// language), all of them shrink by one factor from `size` until they do, so
// they never overlap and keep one size. Captions that are not visible take no
// room.
class CaptionRow {
  public:
    static void layout(const std::vector<std::shared_ptr<shell::base::ZvLabel>>& captions, double left,
                       double right, double size, double gap);
};

} // namespace laboratory::view::property
