#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

#include <memory>

namespace platform::display {

// A container with its own vector drawing, painted beneath its children.
//
// FIXME: buttonMode, hitArea, dragging and the sound transform come with input.
class Sprite : public DisplayObjectContainer {
  public:
    Sprite();
    static SpritePtr make() { return std::make_shared<Sprite>(); }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::shared_ptr<Graphics>& graphics() const { return mGraphics; }

    geom::Rectangle drawBounds() const override;
    void drawWithCairo(cairo_t* cr, const DrawOptions& options) const override;

  private:
    std::shared_ptr<Graphics> mGraphics;
};

} // namespace platform::display
