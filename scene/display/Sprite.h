#pragma once

#include "scene/display/DisplayObjectContainer.h"

#include <optional>
#include <vector>

namespace scene::display {

// The general-purpose container. Flattening compiles the whole subtree, at the
// next render, into quad batches that are drawn from then on instead of the
// children (one draw call per batch, no tree walk): changes to the children show
// only after the next flatten(). A clipping rectangle in the sprite's own space
// limits drawing (through the render support's scissor), hit tests and bounds.
class Sprite : public DisplayObjectContainer {
  public:
    Sprite();
    ~Sprite() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Requests a compile at the next render and broadcasts "flatten" to the
    // subtree first. NOTE: listeners may change or destroy the tree.
    virtual void flatten();
    virtual void unflatten();
    // True from the call of flatten() on, even before the compile.
    bool isFlattened() const { return mFlattenedContents.has_value() || mFlattenRequested; }

    // The stored rectangle itself (changing it changes the clipping), or null.
    platform::geom::Rectangle* clipRect() { return mClipRect ? &*mClipRect : nullptr; }
    const platform::geom::Rectangle* clipRect() const { return mClipRect ? &*mClipRect : nullptr; }
    // Keeps a copy; null removes the clipping.
    void setClipRect(const platform::geom::Rectangle* value);
    // The axis-aligned bounds of the clipping rectangle in `targetSpace`, written
    // into `resultRect`; null (and nothing written) without clipping.
    platform::geom::Rectangle* getClipRect(const DisplayObject* targetSpace,
                                           platform::geom::Rectangle& resultRect) const;
    // The same through `matrix` (from this sprite's space to another).
    platform::geom::Rectangle* getClipRect(const platform::geom::Matrix& matrix,
                                           platform::geom::Rectangle& resultRect) const;
    // Where drawing with `support` clips this sprite: through the support's
    // current matrix, so in the stage's space for a frame and in the target's
    // pixels for a drawing into a texture, whatever matrix that drawing took.
    platform::geom::Rectangle& getDrawingClipRect(const core::RenderSupport& support,
                                                  platform::geom::Rectangle& resultRect) const;

    using DisplayObjectContainer::getBounds;
    platform::geom::Rectangle& getBounds(const DisplayObject* targetSpace,
                                         platform::geom::Rectangle& resultRect) const override;
    DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false) override;
    void render(core::RenderSupport& support, double parentAlpha) override;
    void dispose() override;

    // The compiled batches while flattened (for statistics and tests).
    const std::vector<QuadBatchPtr>* flattenedContents() const {
        return mFlattenedContents ? &*mFlattenedContents : nullptr;
    }

  private:
    void disposeFlattenedContents();
    void renderClipped(core::RenderSupport& support, double parentAlpha);

    std::optional<std::vector<QuadBatchPtr>> mFlattenedContents;
    bool mFlattenRequested = false;
    std::optional<platform::geom::Rectangle> mClipRect;
};

} // namespace scene::display
