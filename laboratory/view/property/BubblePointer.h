#pragma once

#include <memory>

namespace scene::display {
class Image;
}

namespace laboratory::view::property {

// The pointer of a panel's bubble: one piece ("tool_set_pop_pointer") laid
// over the body's edge next to the apparatus, the lower edge while the panel
// stands above it, the upper while it stands below. When the panel is held
// inside the screen the piece slides along the edge to stay at its
// apparatus, but no further than the body's rounded corners.
class BubblePointer {
  public:
    // Where the tip lies in the piece's picture; its top row lies JOIN above
    // the edge it is laid on.
    static constexpr double TIP_X = 28;
    static constexpr double TIP_Y = 31;
    static constexpr double JOIN = 3;
    // From each end of an edge: the rounded corner and half the piece.
    static constexpr double END_MARGIN = 20 + TIP_X - 1;

    // `image` is the piece, a child of the panel over the bubble's body; the
    // body spans `width` by `height` of the panel from its origin, its edge
    // lying `edgeY` down from the top when the panel stands above.
    BubblePointer(std::shared_ptr<scene::display::Image> image, double width, double height, double edgeY);

    // The tip at x of the panel's own coordinates, held between the corners.
    void pointAt(double x);
    // Above the apparatus (true: the lower edge, tip down) or below it.
    void direction(bool above);
    // Where the tip is, in the panel's own coordinates.
    double tipX() const { return mTipX; }

    const std::shared_ptr<scene::display::Image> image;

  private:
    double mWidth, mHeight, mEdgeY;
    double mTipX;
};

} // namespace laboratory::view::property
