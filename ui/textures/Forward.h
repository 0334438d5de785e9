/*
 * Lets other headers name a shared pointer to Scale9Textures without its definition.
 */
#pragma once

#include <memory>

namespace ui::textures {

class Scale9Textures;

using Scale9TexturesPtr = std::shared_ptr<Scale9Textures>;

} // namespace ui::textures
