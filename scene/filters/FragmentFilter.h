#pragma once

#include "platform/FrameChanges.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "scene/core/ContextListener.h"
#include "scene/core/Forward.h"
#include "scene/display/Forward.h"
#include "scene/filters/FragmentFilterMode.h"
#include "scene/textures/Forward.h"
#include "scene/utils/VertexData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display3d {
class Context3D;
class IndexBuffer3D;
class Program3D;
class VertexBuffer3D;
} // namespace platform::display3d

namespace scene::filters {

// Post-processing of a display object on the GPU. The object is rendered into
// a texture; then each pass runs the concrete filter's fragment program over
// the result of the one before, reading from one of two pass textures in turn;
// the last pass writes to the render target (or into a cache texture). The
// mode decides whether the unfiltered object is drawn too, below or above. A
// cached filter runs its passes once and then draws the result as an image.
//
// Concrete filters supply their programs (createPrograms) and the per-pass
// constants (activate). Programs are made at the first render in each GPU
// context, so a filter may be made before there is one.
//
// Filters are owned by std::shared_ptr and may be shared by several display
// objects: one object's dispose releases the GPU resources only when no other
// object uses the filter any more. A disposed filter stays usable: its next
// render makes what it needs again.
class FragmentFilter : public platform::lang::NativeObject {
  public:
    static constexpr int MIN_TEXTURE_SIZE = 64;
    static constexpr bool PMA = true;
    static constexpr std::string_view STD_VERTEX_SHADER = "m44 op, va0, vc0 \n"
                                                          "mov v0, va1      \n";
    static constexpr std::string_view STD_FRAGMENT_SHADER = "tex oc, v0, fs0 <2d, clamp, linear, mipnone>";

    // Kept for the display tree's checks of a filter's mode.
    static constexpr std::string_view BELOW = FragmentFilterMode::BELOW;
    static constexpr std::string_view REPLACE = FragmentFilterMode::REPLACE;
    static constexpr std::string_view ABOVE = FragmentFilterMode::ABOVE;

    ~FragmentFilter() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // Draws `object` through the filter, the support's model-view matrix already
    // placing the object. Error "Filtered object must be on the stage.",
    // MissingContextError without a context, and IllegalOperationError when the
    // support already draws into a texture; each before anything is drawn.
    virtual void render(display::DisplayObject& object, core::RenderSupport& support, double parentAlpha);
    // The filtered object as a quad batch in the object's own coordinates, for
    // flattening: the cache when there is one. Error "Filtered object must be on
    // the stage." off stage.
    virtual display::QuadBatchPtr compile(display::DisplayObject& object);
    // Frees the GPU resources (buffers, pass textures, cache) and stops
    // listening for new contexts. May be called twice.
    virtual void dispose();

    // The stage area that drawing `object` through this filter may cover: its
    // bounds grown by the margins, and the output moved by the offset. A cached
    // picture moves with its object in ways not measured here: NaN then.
    platform::geom::Rectangle& drawnArea(display::DisplayObject& object, display::Stage& stage,
                                         platform::geom::Rectangle& result) const;

    // The next render builds a cache; later renders draw it.
    void cache();
    void clearCache();
    bool isCached() const { return mCache != nullptr || mCacheRequested; }

    double resolution() const { return mResolution; }
    // ArgumentError "Resolution must be > 0"; the old value stays.
    void setResolution(double value);
    const std::string& mode() const { return mMode; }
    // One of FragmentFilterMode's values; any text is taken.
    void setMode(std::string_view value) {
        platform::FrameChanges::mark();
        mMode.assign(value);
    }
    double offsetX() const { return mOffsetX; }
    void setOffsetX(double value) {
        platform::FrameChanges::mark();
        mOffsetX = value;
    }
    double offsetY() const { return mOffsetY; }
    void setOffsetY(double value) {
        platform::FrameChanges::mark();
        mOffsetY = value;
    }

    // How many display objects hold this filter.
    int numUsers() const { return mNumUsers; }

  protected:
    // ArgumentError "At least one pass is required." for fewer than one pass.
    explicit FragmentFilter(int numPasses = 1, double resolution = 1.0);

    // Creates or looks up the GPU programs; runs before the first pass in each context.
    virtual void createPrograms() = 0;
    // Sets the program and the constants of one pass; `texture` is its input.
    // Positions (va0 by default), texture coordinates, the matrix and the input
    // sampler are bound already.
    virtual void activate(int pass, platform::display3d::Context3D& context, textures::Texture& texture) = 0;
    // Called after the pass is drawn.
    virtual void deactivate(int pass, platform::display3d::Context3D& context, textures::Texture& texture);
    // Empty texts stand for the standard programs.
    std::shared_ptr<platform::display3d::Program3D> assembleAgal(std::string_view fragmentShader = {},
                                                                 std::string_view vertexShader = {});

    double marginX() const { return mMarginX; }
    void setMarginX(double value) {
        platform::FrameChanges::mark();
        mMarginX = value;
    }
    double marginY() const { return mMarginY; }
    void setMarginY(double value) {
        platform::FrameChanges::mark();
        mMarginY = value;
    }
    int numPasses() const { return mNumPasses; }
    // Takes effect at the next render.
    void setNumPasses(int value) {
        platform::FrameChanges::mark();
        mNumPasses = value;
    }
    int vertexPosAtID() const { return mVertexPosAtID; }
    void setVertexPosAtID(int value) { mVertexPosAtID = value; }
    int texCoordsAtID() const { return mTexCoordsAtID; }
    void setTexCoordsAtID(int value) { mTexCoordsAtID = value; }
    int baseTextureID() const { return mBaseTextureID; }
    void setBaseTextureID(int value) { mBaseTextureID = value; }
    int mvpConstantID() const { return mMvpConstantID; }
    void setMvpConstantID(int value) { mMvpConstantID = value; }

  private:
    friend class display::DisplayObject;
    void addUser() { ++mNumUsers; }
    // The users left.
    int removeUser() { return mNumUsers > 0 ? --mNumUsers : 0; }

    void onContextCreated();
    void listenForContext();
    display::QuadBatchPtr renderPasses(display::DisplayObject& object, core::RenderSupport& support,
                                       double parentAlpha, bool intoCache);
    void updateBuffers(platform::display3d::Context3D& context, const platform::geom::Rectangle& bounds);
    void updatePassTextures(int width, int height, double scale);
    const textures::TexturePtr& getPassTexture(int pass) const;
    void calculateBounds(display::DisplayObject& object, display::Stage& stage, double scale,
                         bool intersectWithStage, platform::geom::Rectangle& resultRect,
                         platform::geom::Rectangle& resultPotRect) const;
    void disposePassTextures();
    void disposeCache();

    int mVertexPosAtID = 0;
    int mTexCoordsAtID = 1;
    int mBaseTextureID = 0;
    int mMvpConstantID = 0;
    int mNumPasses;
    std::vector<textures::TexturePtr> mPassTextures;
    std::string mMode = std::string(REPLACE);
    double mResolution;
    double mMarginX = 0.0;
    double mMarginY = 0.0;
    double mOffsetX = 0.0;
    double mOffsetY = 0.0;
    utils::VertexData mVertexData;
    std::shared_ptr<platform::display3d::VertexBuffer3D> mVertexBuffer;
    static constexpr std::array<uint32_t, 6> mIndexData = {0, 1, 2, 1, 3, 2};
    std::shared_ptr<platform::display3d::IndexBuffer3D> mIndexBuffer;
    bool mCacheRequested = false;
    display::QuadBatchPtr mCache;
    platform::geom::Matrix mProjMatrix;
    bool mProgramsReady = false;
    int mNumUsers = 0;
    core::ContextListener mContextListener;
};

} // namespace scene::filters
