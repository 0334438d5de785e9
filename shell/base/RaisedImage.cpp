/*
 * Offers the image to an open raised-drawing pass and draws it in place when the pass declines, as
 * it does during its own replay.
 */
#include "shell/base/RaisedImage.h"

#include "shell/base/RaisedDrawing.h"

namespace shell::base {

void RaisedImage::render(scene::core::RenderSupport& support, double parentAlpha) {
    if (mRaised && RaisedDrawing::defer(*this, support, parentAlpha)) return;
    scene::display::Image::render(support, parentAlpha);
}

} // namespace shell::base
