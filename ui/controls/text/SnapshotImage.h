#pragma once

#include "platform/display/Forward.h"
#include "scene/display/Forward.h"

#include <functional>
#include <memory>

namespace ui::controls::text {

// Puts a native text snapshot's pixels on `image`: uploaded into its texture when
// `newTexture` is false, else into a texture of their own (disposing the old one),
// whose restore after a lost context calls `onRestore` while `life` lasts. A missing
// image is made with the new texture and added to `parent`. Returns the image.
std::shared_ptr<scene::display::Image> showSnapshot(scene::display::DisplayObjectContainer& parent,
                                                    std::shared_ptr<scene::display::Image> image,
                                                    const platform::display::BitmapData& pixels,
                                                    bool newTexture, double scale, std::weak_ptr<void> life,
                                                    std::function<void()> onRestore);

} // namespace ui::controls::text
