#pragma once

#include "platform/geom/Matrix.h"
#include "scene/textures/Texture.h"

namespace scene::textures {

// A region of a parent texture, without a GPU texture of its own; optionally
// trimmed (a frame describes the untrimmed image around it) and stored rotated
// by 90 degrees clockwise in the parent. Texture coordinates given for its own
// unit square are mapped into the root texture through every parent in turn.
//
// Its size and mapping are fixed at construction from the parent's size then.
class SubTexture : public Texture {
  public:
    // A null region covers the whole parent. Region and frame are in points of the parent.
    SubTexture(TexturePtr parentTexture, const std::optional<platform::geom::Rectangle>& region,
               bool ownsParent = false, const std::optional<platform::geom::Rectangle>& frame = std::nullopt,
               bool rotated = false);
    ~SubTexture() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static void registerClass();

    // Disposes the parent when it owns it.
    void dispose() override;
    // ArgumentError "Textures with a frame can only be used on quads" when the
    // texture has a frame and `count` is not 4 (the coordinates are converted by then).
    void adjustVertexData(utils::VertexData& vertexData, int vertexID, int count) override;
    void adjustTexCoords(std::span<double> texCoords, int startIndex = 0, int stride = 0,
                         int count = -1) override;

    const TexturePtr& parent() const { return mParent; }
    bool ownsParent() const { return mOwnsParent; }
    bool rotated() const { return mRotated; }
    // This texture's unit square in the parent's unit square.
    platform::geom::Rectangle clipping() const;
    // Maps this texture's unit square into the parent's.
    const platform::geom::Matrix& transformationMatrix() const { return mTransformationMatrix; }

    const platform::geom::Rectangle* frame() const override { return mFrame ? &*mFrame : nullptr; }
    double width() const override { return mWidth; }
    double height() const override { return mHeight; }
    double nativeWidth() const override { return mWidth * scale(); }
    double nativeHeight() const override { return mHeight * scale(); }
    const std::shared_ptr<platform::display3d::TextureBase>& base() const override { return mParent->base(); }
    ConcreteTexture* root() const override { return mParent->root(); }
    const std::string& format() const override { return mParent->format(); }
    bool mipMapping() const override { return mParent->mipMapping(); }
    bool premultipliedAlpha() const override { return mParent->premultipliedAlpha(); }
    double scale() const override { return mParent->scale(); }
    bool repeat() const override { return mParent->repeat(); }

  private:
    TexturePtr mParent;
    bool mOwnsParent;
    std::optional<platform::geom::Rectangle> mFrame;
    bool mRotated;
    double mWidth;
    double mHeight;
    platform::geom::Matrix mTransformationMatrix;
};

} // namespace scene::textures
