// The factories of Texture: the one place where textures are made from data.
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/RectangleTexture.h"
#include "platform/display3D/Texture.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"
#include "scene/core/CurrentDriver.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/AtfData.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/SubTexture.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureOptions.h"
#include "scene/utils/GetNextPowerOfTwo.h"

namespace scene::textures {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::lang::Value;
using platform::utils::ByteArray;

namespace {
// Truncated toward zero to a 32-bit integer; NaN and infinities give 0.
int toPixels(double points) {
    // Drops the fraction: 100.7 becomes 100.
    return Value(points).toInt32();
}
} // namespace

// Works out the pixel size, picks the kind of GPU texture, wraps it in a ConcreteTexture and, if
// the GPU texture had to be larger than asked for, hides the surplus behind a SubTexture.
// fromBitmapData() and fromColor() build on this and then fill the result through root().
TexturePtr Texture::empty(double width, double height, bool premultipliedAlpha, bool mipMapping,
                          bool optimizeForRenderToTexture, double scale, const std::string& format,
                          bool repeat) {
    // Settled before anything else, because the pixel sizes below depend on it and the
    // ConcreteTexture records the resolved value.
    if (scale <= 0) scale = core::CurrentDriver::contentScaleFactor();
    platform::display3d::Context3D& context = core::CurrentDriver::requireContext();

    // For example, 100 x 60 points at a scale of 2 are 200 x 120 pixels, for which the
    // power-of-two size is 256 x 128.
    const int origWidth = toPixels(width * scale);
    const int origHeight = toPixels(height * scale);
    const int potWidth = utils::getNextPowerOfTwo(origWidth);
    const int potHeight = utils::getNextPowerOfTwo(origHeight);
    const bool isPot = origWidth == potWidth && origHeight == potHeight;
    // A rectangle texture fits the image exactly but is chosen only without mip maps, repeat or
    // compression, and where both the profile and the running context offer it. Searching for
    // "compressed" also catches "compressedAlpha".
    const bool useRectangleTexture = !mipMapping && !repeat && core::CurrentDriver::exists() &&
                                     core::CurrentDriver::profile() != "baselineConstrained" &&
                                     platform::display3d::Context3D::hasOperation("createRectangleTexture") &&
                                     format.find("compressed") == std::string::npos;

    std::shared_ptr<platform::display3d::TextureBase> base;
    // The size really allocated, which is what ConcreteTexture must be told; it equals the
    // requested size only for rectangle textures and for images that already have power-of-two
    // sides.
    int actualWidth = potWidth, actualHeight = potHeight;
    if (useRectangleTexture) {
        base = context.createRectangleTexture(origWidth, origHeight, format, optimizeForRenderToTexture);
        actualWidth = origWidth;
        actualHeight = origHeight;
    } else {
        base = context.createTexture(potWidth, potHeight, format, optimizeForRenderToTexture, 0);
    }

    auto concrete =
        std::make_shared<ConcreteTexture>(std::move(base), format, actualWidth, actualHeight, mipMapping,
                                          premultipliedAlpha, optimizeForRenderToTexture, scale, repeat);
    // The texture owns its action, so the action must not own the texture.
    ConcreteTexture* root = concrete.get();
    // The content is undefined anyway, so clearing is enough to restore it. Factories that fill
    // the texture install their own action afterwards.
    concrete->setOnRestore([root] { root->clear(); });

    if (isPot || useRectangleTexture) return concrete;
    // The region is in points, not pixels, so the unscaled width and height are passed. The last
    // argument makes the SubTexture own the concrete texture, which nobody else holds once this
    // function returns.
    return std::make_shared<SubTexture>(concrete, platform::geom::Rectangle(0, 0, width, height), true);
}

TexturePtr Texture::fromBitmapData(const std::shared_ptr<BitmapData>& data, bool generateMipMaps,
                                   bool optimizeForRenderToTexture, double scale, const std::string& format,
                                   bool repeat) {
    // Checked here because the size is read from the bitmap before anything is uploaded.
    if (!data) throw platform::lang::nullObjectError();
    // Dividing by the scale undoes the multiplication in empty(): 512 pixels at a scale of 2 are
    // 256 points, which become 512 pixels again.
    TexturePtr texture = empty(data->width() / scale, data->height() / scale, true, generateMipMaps,
                               optimizeForRenderToTexture, scale, format, repeat);
    // empty() may have returned a SubTexture around a larger GPU texture. Uploads go to the
    // concrete texture underneath, and for a plain result root() is expected to be that texture
    // itself.
    ConcreteTexture* root = texture->root();
    root->uploadBitmapData(*data);
    // The shared pointer in the capture keeps the bitmap data alive as long as the action is
    // installed. The root is captured bare, for the same reason as in empty().
    root->setOnRestore([root, data] { root->uploadBitmapData(*data); });
    return texture;
}

TexturePtr Texture::fromBitmap(const Bitmap& bitmap, bool generateMipMaps, bool optimizeForRenderToTexture,
                               double scale, const std::string& format, bool repeat) {
    // The BitmapData is shared with the Bitmap, not copied here, and a Bitmap without one ends in
    // the null error of fromBitmapData().
    return fromBitmapData(bitmap.bitmapData(), generateMipMaps, optimizeForRenderToTexture, scale, format,
                          repeat);
}

TexturePtr Texture::fromAtfData(const std::shared_ptr<ByteArray>& data, double scale, bool useMipMaps,
                                const platform::lang::FunctionPtr& async, bool repeat) {
    platform::display3d::Context3D& context = core::CurrentDriver::requireContext();
    const AtfData atfData(data);
    // The header may promise more than this GPU can hold.
    const int limit = context.maxBackBufferWidth();
    // Tested before the GPU texture is created, so a rejected file leaves nothing behind to free.
    // One side over the limit is enough.
    if (atfData.width() > limit || atfData.height() > limit)
        throw platform::lang::ArgumentError("Invalid ATF data");

    auto base = context.createTexture(atfData.width(), atfData.height(), atfData.format(), false, 0);
    // Mip mapping needs both the caller's wish and more than one level in the data. Unlike bitmap
    // textures, ATF textures are marked as not having premultiplied alpha.
    auto concrete = std::make_shared<ConcreteTexture>(
        std::move(base), atfData.format(), atfData.width(), atfData.height(),
        useMipMaps && atfData.numTextures() > 1, false, false, scale, repeat);
    concrete->uploadAtfData(*data, 0, async ? Value(async) : Value::null());
    ConcreteTexture* root = concrete.get();
    // No callback is passed here, so the caller's function belongs to the first upload only and is
    // not handed over again after a lost context.
    concrete->setOnRestore([root, data] { root->uploadAtfData(*data, 0); });
    return concrete;
}

TexturePtr Texture::fromColor(double width, double height, uint32_t color, bool optimizeForRenderToTexture,
                              double scale, const std::string& format) {
    // Mip maps and repeat are both off, which leaves the way open for a rectangle texture.
    TexturePtr texture = empty(width, height, true, false, optimizeForRenderToTexture, scale, format, false);
    ConcreteTexture* root = texture->root();
    // The top byte is the alpha: 0x80FF0000 gives 128 / 255, about 0.502.
    const double alpha = (color >> 24) / 255.0;
    root->clear(color, alpha);
    // Two numbers are all it takes to refill the texture, so no image data is kept.
    root->setOnRestore([root, color, alpha] { root->clear(color, alpha); });
    return texture;
}

TexturePtr Texture::fromEmbeddedAsset(const std::shared_ptr<AssetClass>& assetClass, bool mipMapping,
                                      bool optimizeForRenderToTexture, double scale,
                                      const std::string& format, bool repeat) {
    // The render-target hint plays no part for assets.
    (void)optimizeForRenderToTexture;
    if (!assetClass) throw platform::lang::nullObjectError();
    // Assets are recognised by what their class produces, so an instance has to be made before the
    // kind is known.
    const Value instance = assetClass->newInstance();
    if (auto bitmap = instance.asNative<Bitmap>()) {
        TexturePtr texture = fromBitmap(*bitmap, mipMapping, false, scale, format, repeat);
        ConcreteTexture* root = texture->root();
        // Takes the place of the action set by fromBitmap(), which holds on to the bitmap data.
        // This one keeps only the asset class and makes a fresh instance when needed, so the
        // decoded pixels need not stay in memory in between.
        root->setOnRestore([root, assetClass] {
            const Value fresh = assetClass->newInstance();
            if (auto b = fresh.asNative<Bitmap>()) root->uploadBitmap(*b);
        });
        return texture;
    }
    if (instance.isByteArray()) {
        TexturePtr texture = fromAtfData(instance.asByteArray(), scale, mipMapping, nullptr, repeat);
        ConcreteTexture* root = texture->root();
        // The same exchange as for bitmaps: the ATF bytes are fetched anew from the asset class
        // instead of being kept by the action.
        root->setOnRestore([root, assetClass] {
            const Value fresh = assetClass->newInstance();
            if (fresh.isByteArray()) root->uploadAtfData(*fresh.asByteArray(), 0);
        });
        return texture;
    }
    throw platform::lang::ArgumentError("Invalid asset type: " +
                                        platform::lang::getQualifiedClassName(instance));
}

TexturePtr Texture::fromData(const Value& data, const TextureOptions* options) {
    Value source = data;
    // Unwrapped first, so that a Bitmap and its BitmapData take the same branch below.
    if (auto bitmap = data.asNative<Bitmap>()) source = Value(bitmap->bitmapData());
    // Has to live as long as the reference below. These defaults leave mip maps off, whereas
    // calling fromBitmapData() directly without arguments turns them on.
    const TextureOptions defaults;
    const TextureOptions& o = options ? *options : defaults;

    if (auto assetClass = source.asNative<AssetClass>())
        return fromEmbeddedAsset(assetClass, o.mipMapping(), o.optimizeForRenderToTexture(), o.scale(),
                                 o.format(), o.repeat());
    if (auto bitmapData = source.asNative<BitmapData>())
        return fromBitmapData(bitmapData, o.mipMapping(), o.optimizeForRenderToTexture(), o.scale(),
                              o.format(), o.repeat());
    // The only branch that hands on onReady(); for bitmaps and assets that callback is not used.
    if (source.isByteArray())
        return fromAtfData(source.asByteArray(), o.scale(), o.mipMapping(), o.onReady(), o.repeat());
    throw platform::lang::ArgumentError("Unsupported 'data' type: " +
                                        platform::lang::getQualifiedClassName(source));
}

SubTexturePtr Texture::fromTexture(const TexturePtr& texture,
                                   const std::optional<platform::geom::Rectangle>& region,
                                   const std::optional<platform::geom::Rectangle>& frame, bool rotated) {
    // The false says that the SubTexture does not own its parent, so disposing of a region leaves
    // the shared texture alone.
    return std::make_shared<SubTexture>(texture, region, false, frame, rotated);
}

} // namespace scene::textures
