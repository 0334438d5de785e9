/*
 * Declares the display classes and two shared pointer types, so headers can name them without
 * their full definitions.
 */
#pragma once

#include <memory>

namespace scene::display {

class BlendMode;
class DisplayObject;
class DisplayObjectContainer;
class Graphics;
class Image;
class Quad;
class QuadBatch;
class Shape;
class Sprite;
class Stage;

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;
using QuadBatchPtr = std::shared_ptr<QuadBatch>;

} // namespace scene::display
