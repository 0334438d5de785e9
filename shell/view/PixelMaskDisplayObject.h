#pragma once

#include "platform/lang/Forward.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/textures/Forward.h"

#include <memory>

namespace scene::display {
class Image;
}

namespace shell::view {

// A container that shows its children cut out by the alpha of another display
// object, the mask (or, inverted, by one minus it). The children are drawn into
// one render texture, the mask into another, and the mask's picture is drawn
// over the children with a blend mode that multiplies by its alpha. The two
// render textures and their images are this object's own: never children, drawn
// and disposed only here. A new GPU context makes them again.
class PixelMaskDisplayObject : public scene::display::DisplayObjectContainer {
  public:
    // Negative `scaleFactor`: the content scale factor. Not animated, the
    // masked picture is drawn once after each refresh and reused.
    explicit PixelMaskDisplayObject(double scaleFactor = -1, bool isAnimated = true);
    ~PixelMaskDisplayObject() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    bool isAnimated() const { return _isAnimated; }
    // Takes effect at the next frame.
    void setIsAnimated(bool value) { _isAnimated = value; }
    void dispose() override;
    bool inverted() const { return _inverted; }
    // Rebuilds the render textures, also for the value already held.
    void setInverted(bool value);
    // Null removes the mask and its textures. A mask of zero width or height is
    // an Error; it is held all the same, without a refresh.
    void setMask(scene::display::DisplayObjectPtr value);
    void render(scene::core::RenderSupport& support, double parentAlpha) override;

    // For tests: the render target of the masked picture (null without one).
    const std::shared_ptr<scene::textures::RenderTexture>& renderTexture() const { return _renderTexture; }

  private:
    static constexpr const char* MASK_MODE_NORMAL = "mask";
    static constexpr const char* MASK_MODE_INVERTED = "maskinverted";

    void onContextCreated();
    void clearRenderTextures();
    void refreshRenderTextures();
    void drawRenderTextures();
    void stopListening();

    scene::display::DisplayObjectPtr _mask;
    std::shared_ptr<scene::textures::RenderTexture> _renderTexture;
    std::shared_ptr<scene::textures::RenderTexture> _maskRenderTexture;
    std::shared_ptr<scene::display::Image> _image;
    std::shared_ptr<scene::display::Image> _maskImage;
    bool _superRenderFlag = false;
    bool _inverted = false;
    double _scaleFactor;
    bool _isAnimated;
    bool _maskRendered = false;

    std::weak_ptr<platform::lang::NativeObject> mStage3D;
    platform::lang::FunctionPtr mContextListener;
    platform::lang::FunctionPtr mDrawingBlock;
};

} // namespace shell::view
