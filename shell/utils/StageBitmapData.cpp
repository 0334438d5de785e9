#include "shell/utils/StageBitmapData.h"

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/lang/Error.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Stage.h"
#include "shell/AppStr.h"

namespace shell::utils {

std::shared_ptr<platform::display::BitmapData> StageBitmapData::getStageBitmapData(double scale) {
    const double width = AppStr::W * scale;
    const double height = AppStr::H * scale;
    auto result = platform::display::BitmapData::make(static_cast<int>(width), static_cast<int>(height), true,
                                                      0xFFFFFFFF);
    auto* stage = scene::core::CurrentDriver::stage();
    if (!stage) throw platform::lang::nullObjectError();
    auto snapshot = stage->drawToBitmapData();
    // The untruncated sizes: the picture fills the bitmap to its last partial pixel.
    platform::geom::Matrix matrix(width / snapshot->width(), 0, 0, height / snapshot->height(), 0, 0);
    result->draw(*snapshot, &matrix);
    return result;
}

} // namespace shell::utils
