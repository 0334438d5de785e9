#include "shell/utils/StageBitmapData.h"

#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/geom/Matrix.h"
#include "platform/lang/Error.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Stage.h"
#include "scene/textures/RenderTexture.h"
#include "shell/AppStr.h"

#include <algorithm>
#include <span>

namespace shell::utils {

std::shared_ptr<platform::display::BitmapData> StageBitmapData::getStageBitmapData(double scale) {
    const double width = AppStr::W * scale;
    const double height = AppStr::H * scale;
    auto result = platform::display::BitmapData::make(static_cast<int>(width), static_cast<int>(height), true,
                                                      0xFFFFFFFF);
    auto* stage = scene::core::CurrentDriver::stage();
    auto* context = scene::core::CurrentDriver::context();
    if (!stage || !context) throw platform::lang::nullObjectError();

    // Drawn at the picture's own size into a texture and read back from there:
    // only the small picture crosses from the GPU, and the back buffer (what
    // the window shows) is left alone.
    scene::textures::RenderTexture texture(result->width(), result->height(), false, 1.0);
    struct DisposeOnExit {
        scene::textures::RenderTexture& texture;
        ~DisposeOnExit() { texture.dispose(); }
    } disposeOnExit{texture};
    // The untruncated sizes: the picture fills the bitmap to its last partial pixel.
    const platform::geom::Matrix matrix(width / stage->stageWidth(), 0, 0, height / stage->stageHeight(), 0,
                                        0);
    texture.draw(std::dynamic_pointer_cast<scene::display::DisplayObject>(stage->shared_from_this()),
                 &matrix);

    uint32_t* pixels = result->data();
    const int w = result->width(), h = result->height();
    context->setRenderToTexture(texture.base());
    try {
        context->readRenderTarget(std::span<uint32_t>(pixels, static_cast<size_t>(w) * h), w, h);
    } catch (...) {
        // A catch, not a scope guard: setting the render target fails on a lost context.
        context->setRenderToBackBuffer();
        throw;
    }
    context->setRenderToBackBuffer();
    // Laid over white, where nothing covers the stage: premultiplied colour
    // over an opaque white ground is the colour plus what the alpha leaves.
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t rest = 255 - (p >> 24);
        // At most white, also where an adding blend mode left more colour than alpha.
        const auto channel = [&](int shift) {
            return std::min<uint32_t>(((p >> shift) & 0xFF) + rest, 255) << shift;
        };
        pixels[i] = 0xFF000000u | channel(16) | channel(8) | channel(0);
    }
    return result;
}

} // namespace shell::utils
