#pragma once

#include <memory>

namespace platform::display {

class BitmapData;
class Bitmap;
class DisplayObject;
class DisplayObjectContainer;
class Graphics;
class IBitmapDrawable;
class ImageCodec;
class InteractiveObject;
class Shape;
class Sprite;
class Stage;

using BitmapDataPtr = std::shared_ptr<BitmapData>;
using BitmapPtr = std::shared_ptr<Bitmap>;
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;
using SpritePtr = std::shared_ptr<Sprite>;

} // namespace platform::display
