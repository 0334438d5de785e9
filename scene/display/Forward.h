#pragma once

#include <memory>

namespace scene::display {

class BlendMode;
class DisplayObject;
class DisplayObjectContainer;
class Stage;

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace scene::display
