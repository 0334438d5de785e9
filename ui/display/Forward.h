/*
 * Declares the image type and its shared pointer without the class definition.
 */
#pragma once

#include <memory>

namespace ui::display {

class Scale9Image;

using Scale9ImagePtr = std::shared_ptr<Scale9Image>;

} // namespace ui::display
