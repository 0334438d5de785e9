#pragma once

#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Graphics.h"

#include <memory>

namespace scene::display {

// A container that owns a drawing API, whose shapes become its children.
class Shape : public DisplayObjectContainer {
  public:
    Shape();
    ~Shape() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    Graphics& graphics() { return *_graphics; }

  private:
    std::unique_ptr<Graphics> _graphics;
};

} // namespace scene::display
