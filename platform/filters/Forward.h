/*
 * Declares the filter classes without their definitions, enough for headers that only pass
 * BitmapFilterPtr.
 */
#pragma once

#include <memory>

namespace platform::filters {

class BitmapFilter;
class BevelFilter;
class BlurFilter;
class ColorMatrixFilter;
class GlowFilter;
class DropShadowFilter;

using BitmapFilterPtr = std::shared_ptr<BitmapFilter>;

} // namespace platform::filters
