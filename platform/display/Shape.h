#pragma once

#include "platform/FramePhase.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

#include <memory>

namespace platform::display {

// The classic display list's shape: a display object with a vector drawing and
// no children, which receives the per-frame "enterFrame" broadcast whether or
// not it is on a display list. The tween engine's hidden ticker is one.
//
// The broadcast reaches a shape through the current runtime's loop: the first
// "enterFrame" listener hooks the frame at FramePhase::TWEEN_TICKER, so display
// objects hear each frame before the scene graph advances and renders.
class Shape : public DisplayObject {
  public:
    static constexpr int kBroadcastPriority = FramePhase::TWEEN_TICKER;

    Shape();
    ~Shape() override;

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void addEventListener(std::string_view type, const lang::FunctionPtr& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;

    const std::shared_ptr<Graphics>& graphics() const { return mGraphics; }
    geom::Rectangle drawBounds() const override { return mGraphics->bounds(); }
    void drawWithCairo(cairo_t* cr, const DrawOptions& options) const override {
        mGraphics->draw(cr, options.antialias);
    }

  private:
    void onFrame();

    // The hook on the stage; a member binding, so it dies with this shape.
    lang::FunctionPtr mFrameHook;
    std::shared_ptr<events::Event> mEnterFrame;
    std::shared_ptr<Graphics> mGraphics;
};

} // namespace platform::display
