/*
 * Keeps a textured quad's vertices in two forms: the plain ones that callers edit, and a cache
 * that holds them after the texture has mapped them. Edits to the plain data end in
 * onVertexDataChanged, which marks the cache stale, and the next vertex copy refills it. Rendering
 * hands the quad, its texture and its smoothing mode to the render support for batching. The
 * texture is never null while the image is in use, since both construction and setTexture refuse
 * null.
 */
#include "scene/display/Image.h"

#include "platform/FrameChanges.h"
#include "platform/display/Bitmap.h"
#include "platform/lang/ClassInfo.h"
#include "scene/core/RenderSupport.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureSmoothing.h"

namespace scene::display {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::lang::ClassInfo;

namespace {

void requireTexture(const textures::TexturePtr& texture) {
    if (!texture) throw platform::lang::ArgumentError("Texture cannot be null");
}

// The size an image of the texture has: its frame's when it was trimmed.
Point sizeOf(const textures::TexturePtr& texture) {
    requireTexture(texture);
    if (const auto& frame = texture->frame()) return {frame->width, frame->height};
    return {texture->width(), texture->height()};
}

} // namespace

// sizeOf is evaluated before the delegated constructor starts, so a null texture throws there,
// before premultipliedAlpha is called on it.
Image::Image(textures::TexturePtr texture) : Image(texture, sizeOf(texture)) {}

// The Quad base reads the parameter before mTexture takes it by move; the cache is declared after
// mTexture and has to read the member, as the parameter is empty by then.
Image::Image(textures::TexturePtr texture, const Point& size)
    : Quad(size.x, size.y, 0xFFFFFF, texture->premultipliedAlpha()), mTexture(std::move(texture)),
      mVertexDataCache(4, mTexture->premultipliedAlpha()) {
    mVertexData.setTexCoords(0, 0.0, 0.0);
    mVertexData.setTexCoords(1, 1.0, 0.0);
    mVertexData.setTexCoords(2, 0.0, 1.0);
    mVertexData.setTexCoords(3, 1.0, 1.0);
}

Image::~Image() = default;

ClassInfo& Image::staticClassInfo() {
    static ClassInfo info("scene.display::Image", &Quad::staticClassInfo());
    return info;
}

void Image::registerClass() {
    staticClassInfo().addProperty(
        "smoothing",
        [](const platform::lang::NativeObject& o) {
            return platform::lang::Value(static_cast<const Image&>(o).smoothing());
        },
        [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
            static_cast<Image&>(o).setSmoothing(v.toString());
        });
}

std::shared_ptr<Image> Image::fromBitmap(const platform::display::Bitmap& bitmap, bool generateMipMaps,
                                         double scale) {
    return std::make_shared<Image>(textures::Texture::fromBitmap(bitmap, generateMipMaps, false, scale));
}

// Useful after setTexture, which leaves the positions alone. The corners run top left, top right,
// bottom left, bottom right, matching the constructor's texture coordinates.
void Image::readjustSize() {
    const Point size = sizeOf(mTexture);
    markChanged();
    mVertexData.setPosition(0, 0.0, 0.0);
    mVertexData.setPosition(1, size.x, 0.0);
    mVertexData.setPosition(2, 0.0, size.y);
    mVertexData.setPosition(3, size.x, size.y);
    onVertexDataChanged();
}

void Image::setTexCoords(int32_t vertexID, const Point& coords) {
    setTexCoordsTo(vertexID, coords.x, coords.y);
}

void Image::setTexCoordsTo(int32_t vertexID, double u, double v) {
    mVertexData.setTexCoords(vertexID, u, v);
    onVertexDataChanged();
}

Point& Image::getTexCoords(int32_t vertexID, Point& resultPoint) const {
    mVertexData.getTexCoords(vertexID, resultPoint);
    return resultPoint;
}

Point Image::getTexCoords(int32_t vertexID) const {
    Point result;
    return getTexCoords(vertexID, result);
}

void Image::setTexture(textures::TexturePtr value) {
    requireTexture(value);
    if (value == mTexture) return;
    mTexture = std::move(value);
    mVertexData.setPremultipliedAlpha(mTexture->premultipliedAlpha());
    // The cache's old contents do not matter here, because onVertexDataChanged marks it for a
    // refill from mVertexData.
    mVertexDataCache.setPremultipliedAlpha(mTexture->premultipliedAlpha(), false);
    onVertexDataChanged();
}

void Image::setSmoothing(std::string_view value) {
    if (!textures::TextureSmoothing::isValid(value))
        throw platform::lang::ArgumentError("Invalid smoothing mode: " + std::string(value));
    if (value != mSmoothing) markChanged();
    mSmoothing.assign(value);
}

void Image::copyVertexDataTo(utils::VertexData& targetData, int32_t targetVertexID) {
    copyVertexDataTransformedTo(targetData, targetVertexID, nullptr);
}

void Image::copyVertexDataTransformedTo(utils::VertexData& targetData, int32_t targetVertexID,
                                        const Matrix* matrix) {
    if (mVertexDataCacheInvalid) {
        mVertexDataCacheInvalid = false;
        // The texture adjusts the cache in place, so each refill starts from the plain vertices;
        // adjusting twice would apply the mapping twice. The matrix acts only on the copy to the
        // target, so a new matrix needs no refill.
        mVertexData.copyTo(mVertexDataCache);
        mTexture->adjustVertexData(mVertexDataCache, 0, 4);
    }
    mVertexDataCache.copyTransformedTo(targetData, targetVertexID, matrix, 0, 4);
}

void Image::render(core::RenderSupport& support, double parentAlpha) {
    noteDrawn(support);
    support.batchQuad(*this, parentAlpha, mTexture, mSmoothing);
}

} // namespace scene::display
