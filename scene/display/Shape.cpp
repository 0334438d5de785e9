/*
 * Creates the drawing API together with its shape, handing it the shape's address, and names
 * DisplayObjectContainer as parent in the class info.
 */
#include "scene/display/Shape.h"

#include "platform/lang/ClassInfo.h"

namespace scene::display {

Shape::Shape() : _graphics(std::make_unique<Graphics>(this)) {}

Shape::~Shape() = default;

platform::lang::ClassInfo& Shape::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.display::Shape", &DisplayObjectContainer::staticClassInfo());
    return info;
}

} // namespace scene::display
