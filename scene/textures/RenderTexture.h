#pragma once

#include "platform/geom/Matrix.h"
#include "platform/lang/Function.h"
#include "scene/core/Forward.h"
#include "scene/display/Forward.h"
#include "scene/textures/SubTexture.h"

#include <functional>
#include <memory>
#include <string_view>

namespace scene::textures {

// A texture drawn at run time: display objects (or any drawing code) are
// rendered into it on the GPU through a render support of its own, so drawing
// may happen at any time, also outside the frame's render pass. A persistent
// render texture keeps what earlier bundles drew (two GPU textures swap roles,
// the older content copied under the new); a non-persistent one starts every
// bundle transparent. Calls grouped into one bundle share one switch of the
// render target, one clear and one flush.
//
// It reports the requested size; where the context cannot render into
// textures of any size the GPU texture behind it is rounded up to powers of two.
class RenderTexture : public SubTexture {
  public:
    static constexpr std::string_view CONTEXT_POT_SUPPORT_KEY = "RenderTexture.supportsNonPotDimensions";
    static constexpr bool PMA = true;

    // Width and height in points; a scale of zero or less is the content scale
    // factor. MissingContextError without a context.
    RenderTexture(int width, int height, bool persistent = true, double scale = -1);
    ~RenderTexture() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Draws one object: by `matrix` alone when given, else where it stands in
    // its parent. Inside an open bundle it joins that bundle. A null object does
    // nothing.
    void draw(const display::DisplayObjectPtr& object, const platform::geom::Matrix* matrix = nullptr,
              double alpha = 1.0, int antiAliasing = 0);
    // Runs `drawingBlock` (with as many of object, matrix, alpha = null, null,
    // 1.0 as it declares) as one bundle; every draw() it makes joins the bundle.
    void drawBundled(const platform::lang::FunctionPtr& drawingBlock, int antiAliasing = 0);
    // Fills the active texture with 0xRRGGBB and alpha. MissingContextError
    // without a context.
    void clear(uint32_t rgb = 0, double alpha = 0.0);

    bool isPersistent() const { return mBufferTexture != nullptr; }
    bool isDrawing() const { return mDrawing; }

    void dispose() override;
    const std::shared_ptr<platform::display3d::TextureBase>& base() const override;
    ConcreteTexture* root() const override;

    // The support that bundles draw through (for tests and statistics).
    const core::RenderSupport& support() const { return *mSupport; }

  private:
    struct Setup;
    RenderTexture(Setup setup, int width, int height);
    static Setup makeSetup(int width, int height, bool persistent, double scale);

    // Whether the current driver's context renders into textures of any size;
    // probed once per driver.
    static bool supportsNonPotDimensions();

    // MissingContextError without a context, and IllegalOperationError inside
    // an open bundle, both before anything changes.
    void renderBundled(const std::function<void()>& block, int antiAliasing);
    void render(display::DisplayObject& object, const platform::geom::Matrix* matrix, double alpha);

    TexturePtr mActiveTexture;
    TexturePtr mBufferTexture;
    std::shared_ptr<display::Image> mHelperImage;
    bool mDrawing = false;
    bool mBufferReady = false;
    std::unique_ptr<core::RenderSupport> mSupport;
};

} // namespace scene::textures
