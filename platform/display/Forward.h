/*
 * Declares the display classes by name only and gives shared-pointer names to those that are
 * passed around as owned objects, so headers can mention each other's types without including full
 * definitions.
 */
#pragma once

#include <memory>

namespace platform::display {

class BitmapData;
class Bitmap;
class DisplayObject;
class DisplayObjectContainer;
class FrameLabel;
class Graphics;
class IBitmapDrawable;
class ImageCodec;
class InteractiveObject;
class MovieClip;
class NativeWindow;
class Screen;
class Shape;
class Sprite;
class Stage;

using BitmapDataPtr = std::shared_ptr<BitmapData>;
using BitmapPtr = std::shared_ptr<Bitmap>;
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;
using SpritePtr = std::shared_ptr<Sprite>;
using MovieClipPtr = std::shared_ptr<MovieClip>;
using FrameLabelPtr = std::shared_ptr<FrameLabel>;

} // namespace platform::display
