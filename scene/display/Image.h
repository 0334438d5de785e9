#pragma once

#include "platform/display/Forward.h"
#include "scene/display/Quad.h"
#include "scene/textures/Forward.h"

#include <memory>
#include <string>
#include <string_view>

namespace scene::display {

// A quad that shows a texture, at the texture's size (a trimmed texture's frame
// size) from texture coordinates (0, 0) to (1, 1). The texture's own mapping
// (its region in an atlas, its frame) is applied to a cached copy of the
// vertices once per change, never per frame; the image's own vertex data keeps
// the plain coordinates. An image never disposes its texture.
class Image : public Quad {
  public:
    // ArgumentError "Texture cannot be null".
    explicit Image(textures::TexturePtr texture);
    ~Image() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    static std::shared_ptr<Image> fromBitmap(const platform::display::Bitmap& bitmap,
                                             bool generateMipMaps = true, double scale = 1);

    // Resizes the quad to the texture; colours and texture coordinates stay.
    void readjustSize();
    void setTexCoords(int32_t vertexID, const platform::geom::Point& coords);
    void setTexCoordsTo(int32_t vertexID, double u, double v);
    // The coordinates as set, before the texture's mapping.
    platform::geom::Point& getTexCoords(int32_t vertexID, platform::geom::Point& resultPoint) const;
    platform::geom::Point getTexCoords(int32_t vertexID) const;

    const textures::TexturePtr& texture() const { return mTexture; }
    // ArgumentError "Texture cannot be null" (the old texture stays). Converts the
    // stored colours to the new texture's alpha mode; the size is kept.
    void setTexture(textures::TexturePtr value);
    const std::string& smoothing() const { return mSmoothing; }
    // ArgumentError "Invalid smoothing mode: " plus the value (the old mode stays).
    void setSmoothing(std::string_view value);

    void onVertexDataChanged() override {
        mVertexDataCacheInvalid = true;
        Quad::onVertexDataChanged();
    }
    void copyVertexDataTo(utils::VertexData& targetData, int32_t targetVertexID = 0) override;
    void copyVertexDataTransformedTo(utils::VertexData& targetData, int32_t targetVertexID = 0,
                                     const platform::geom::Matrix* matrix = nullptr) override;
    void render(core::RenderSupport& support, double parentAlpha) override;

  private:
    Image(textures::TexturePtr texture, const platform::geom::Point& size);

    textures::TexturePtr mTexture;
    std::string mSmoothing = "bilinear";
    utils::VertexData mVertexDataCache;
    bool mVertexDataCacheInvalid = true;
};

} // namespace scene::display
