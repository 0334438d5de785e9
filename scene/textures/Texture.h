#pragma once

#include "platform/geom/Rectangle.h"
#include "platform/lang/NativeObject.h"
#include "scene/textures/Forward.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform::display {
class Bitmap;
class BitmapData;
} // namespace platform::display
namespace platform::display3d {
class TextureBase;
}
namespace platform::utils {
class ByteArray;
}
namespace scene::utils {
class VertexData;
}

namespace scene::textures {

// An image on the GPU that display objects draw with. Sizes are in points
// (`width`, `height`) and in pixels (`nativeWidth`, `nativeHeight`); `scale` is
// pixels per point. A texture is either a ConcreteTexture, which owns a GPU
// texture, or a SubTexture, a region of another texture; the factories below
// hand out either, typed as Texture.
//
// Textures are owned by std::shared_ptr. dispose() frees GPU resources only.
class Texture : public platform::lang::NativeObject {
  public:
    ~Texture() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static void registerClass();

    // Frees the GPU resources. May be called twice.
    virtual void dispose();
    // Turns the texture coordinates of `count` vertices from `vertexID` on, given
    // for this texture's own unit square, into coordinates of the root texture,
    // and moves the vertex positions by the frame.
    virtual void adjustVertexData(utils::VertexData& vertexData, int vertexID, int count);
    // The same conversion on bare (u, v) pairs: `stride` numbers lie between two
    // pairs; a negative `count` means every pair up to the end of the list.
    virtual void adjustTexCoords(std::span<double> texCoords, int startIndex = 0, int stride = 0,
                                 int count = -1);

    // The untrimmed image around the texture, in points relative to the texture's
    // own top-left corner; null when the texture was not trimmed.
    virtual const platform::geom::Rectangle* frame() const { return nullptr; }
    virtual bool repeat() const { return false; }
    virtual double width() const { return 0; }
    virtual double height() const { return 0; }
    virtual double nativeWidth() const { return 0; }
    virtual double nativeHeight() const { return 0; }
    virtual double scale() const { return 1.0; }
    // The GPU texture behind this one; null for the abstract texture.
    virtual const std::shared_ptr<platform::display3d::TextureBase>& base() const;
    // The concrete texture at the end of the parent chain.
    virtual ConcreteTexture* root() const { return nullptr; }
    // "bgra", "compressed" or "compressedAlpha".
    virtual const std::string& format() const;
    virtual bool mipMapping() const { return false; }
    virtual bool premultipliedAlpha() const { return false; }

    // Factories. A scale of zero or less given to `empty` or `fromColor` means the
    // current driver's content scale factor. Every factory that makes a GPU
    // texture installs the action that refills it after a lost context.

    // A Bitmap (or its BitmapData), a BitmapData, a ByteArray of ATF data or an
    // AssetClass; ArgumentError "Unsupported 'data' type: <class>" for anything else.
    static TexturePtr fromData(const platform::lang::Value& data, const TextureOptions* options = nullptr);
    // ArgumentError "Invalid asset type: <class>" when the asset makes neither a
    // Bitmap nor a ByteArray.
    static TexturePtr fromEmbeddedAsset(const std::shared_ptr<AssetClass>& assetClass, bool mipMapping = true,
                                        bool optimizeForRenderToTexture = false, double scale = 1,
                                        const std::string& format = "bgra", bool repeat = false);
    static TexturePtr fromBitmap(const platform::display::Bitmap& bitmap, bool generateMipMaps = true,
                                 bool optimizeForRenderToTexture = false, double scale = 1,
                                 const std::string& format = "bgra", bool repeat = false);
    // The texture keeps `data` to upload it again after a lost context.
    static TexturePtr fromBitmapData(const std::shared_ptr<platform::display::BitmapData>& data,
                                     bool generateMipMaps = true, bool optimizeForRenderToTexture = false,
                                     double scale = 1, const std::string& format = "bgra",
                                     bool repeat = false);
    // `async` (a Function, or null): upload in the background and call it when
    // done, with the texture when it takes one argument. The texture keeps `data`.
    static TexturePtr fromAtfData(const std::shared_ptr<platform::utils::ByteArray>& data, double scale = 1,
                                  bool useMipMaps = true, const platform::lang::FunctionPtr& async = nullptr,
                                  bool repeat = false);
    // `color` is 0xAARRGGBB.
    static TexturePtr fromColor(double width, double height, uint32_t color = 0xFFFFFFFF,
                                bool optimizeForRenderToTexture = false, double scale = -1,
                                const std::string& format = "bgra");
    // A texture of undefined content, `width` x `height` points: a power-of-two
    // GPU texture (wrapped in a SubTexture of the exact size when it is larger) or
    // a rectangle texture where one may be used.
    static TexturePtr empty(double width, double height, bool premultipliedAlpha = true,
                            bool mipMapping = true, bool optimizeForRenderToTexture = false,
                            double scale = -1, const std::string& format = "bgra", bool repeat = false);
    // A region of `texture` (null: all of it), not owning it.
    static SubTexturePtr fromTexture(const TexturePtr& texture,
                                     const std::optional<platform::geom::Rectangle>& region = std::nullopt,
                                     const std::optional<platform::geom::Rectangle>& frame = std::nullopt,
                                     bool rotated = false);

  protected:
    // Only subclasses are made.
    Texture() = default;
};

} // namespace scene::textures
