#pragma once

#include <memory>

namespace platform::display {

class BitmapData;
class Bitmap;
class IBitmapDrawable;
class ImageCodec;

using BitmapDataPtr = std::shared_ptr<BitmapData>;
using BitmapPtr = std::shared_ptr<Bitmap>;

} // namespace platform::display
