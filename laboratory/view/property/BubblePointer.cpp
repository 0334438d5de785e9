#include "laboratory/view/property/BubblePointer.h"

#include "scene/display/Image.h"

#include <algorithm>

namespace laboratory::view::property {

BubblePointer::BubblePointer(std::shared_ptr<scene::display::Image> piece, double width, double height,
                             double edgeY)
    : image(std::move(piece)), mWidth(width), mHeight(height), mEdgeY(edgeY), mTipX(width / 2) {
    // A touch on the pointer is one on the bubble beneath it.
    image->setTouchable(false);
    direction(true);
    pointAt(width / 2);
}

void BubblePointer::pointAt(double x) {
    mTipX = std::clamp(x, END_MARGIN, std::max(END_MARGIN, mWidth - END_MARGIN));
    image->setX(mTipX - TIP_X);
}

void BubblePointer::direction(bool above) {
    // Below its apparatus the panel mirrors its body top to bottom; the piece
    // goes with it.
    const double top = mEdgeY - JOIN;
    image->setScaleY(above ? 1 : -1);
    image->setY(above ? top : mHeight - top);
}

} // namespace laboratory::view::property
