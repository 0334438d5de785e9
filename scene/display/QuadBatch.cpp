/*
 * Gathers quads in one CPU-side vertex array and draws them with a single call. The add methods
 * transform and fade vertices on entry, and the first add to an empty batch sets the state that
 * isStateChange() tests later quads against. Edits of the vertices raise mSyncRequired;
 * renderCustom() uploads when it finds the flag set, then picks a shader program by state and
 * draws. compile() walks a display tree and spreads its quads, in drawing order, over a list of
 * such batches. The CPU arrays are the master copy from which GPU buffers are made again.
 */
#include "scene/display/QuadBatch.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/IndexBuffer3D.h"
#include "platform/display3D/Program3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/display3D/VertexBuffer3D.h"
#include "platform/lang/ClassInfo.h"
#include "scene/core/CurrentDriver.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/BlendMode.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/events/Event.h"
#include "scene/filters/FragmentFilter.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "scene/utils/MatrixUtil.h"

#include <array>
#include <cstdio>
#include <unordered_map>

namespace scene::display {

using core::CurrentDriver;
using platform::display3d::Context3D;
using platform::geom::Matrix;
using platform::geom::Rectangle;
using platform::lang::ClassInfo;
using utils::VertexData;

namespace {

// One program serves all untextured quads: their colour comes from the vertices and there is no
// sampling state to vary.
constexpr std::string_view QUAD_PROGRAM_NAME = "QB_q";

// Scratch of renderCustom, rewritten before every draw.
std::array<double, 4> sRenderAlpha;
platform::geom::Matrix3D sRenderMatrix;

platform::lang::RangeError tooManyQuads() {
    return platform::lang::RangeError("A quad batch holds at most " +
                                      std::to_string(QuadBatch::MAX_NUM_QUADS) + " quads");
}

} // namespace

QuadBatch::QuadBatch() : mVertexData(0, true) {
    // Batches made before any driver exists never see a new context.
    if (platform::display3d::Stage3D* current = CurrentDriver::stage3D()) {
        platform::display3d::Stage3D& stage3D = *current;
        // The stage is held weakly, so a batch does not keep it alive. The bound function is kept
        // in a member because stopListening() has to hand over the same object to remove it.
        mStage3D = stage3D.weak_from_this();
        mContextListener = platform::lang::Function::bind(this, &QuadBatch::onContextCreated);
        stage3D.addEventListener(events::Event::CONTEXT3D_CREATE, mContextListener, false, 0, true);
    }
}

QuadBatch::~QuadBatch() {
    stopListening();
}

ClassInfo& QuadBatch::staticClassInfo() {
    static ClassInfo info("scene.display::QuadBatch", &DisplayObject::staticClassInfo());
    return info;
}

void QuadBatch::registerClass() {
    using Q = QuadBatch;
    staticClassInfo()
        .property<Q>("numQuads", &Q::numQuads)
        .property<Q>("tinted", &Q::tinted)
        .property<Q>("smoothing", &Q::smoothing)
        .property<Q>("premultipliedAlpha", &Q::premultipliedAlpha)
        .property<Q>("batchable", &Q::batchable, &Q::setBatchable)
        .property<Q>("capacity", &Q::capacity, &Q::setCapacity);
}

void QuadBatch::dispose() {
    stopListening();
    destroyBuffers();
    // This brings capacity() to 0, so the next quad added goes through setCapacity(), which
    // rebuilds the index pattern and asks for new buffers.
    mVertexData.setNumVertices(0);
    mIndexData.clear();
    mNumQuads = 0;
    DisplayObject::dispose();
}

// Can run twice, from dispose() and again from the destructor: the first call resets mStage3D, so
// the second finds no stage to lock.
void QuadBatch::stopListening() {
    if (auto stage3D = mStage3D.lock(); stage3D && mContextListener)
        static_cast<platform::display3d::Stage3D&>(*stage3D).removeEventListener(
            events::Event::CONTEXT3D_CREATE, mContextListener);
    mStage3D.reset();
}

// Runs whether or not the vertices were edited, since buffers belong to the context that made
// them.
void QuadBatch::onContextCreated() {
    createBuffers();
}

std::shared_ptr<QuadBatch> QuadBatch::clone() const {
    auto clone = std::make_shared<QuadBatch>();
    // Spare capacity is left behind: 3 quads in a batch with room for 16 give a clone of 12
    // vertices and 18 indices.
    clone->mVertexData = mVertexData.clone(0, mNumQuads * 4);
    clone->mIndexData.assign(mIndexData.begin(), mIndexData.begin() + static_cast<ptrdiff_t>(mNumQuads) * 6);
    clone->mNumQuads = mNumQuads;
    clone->mTinted = mTinted;
    clone->mTexture = mTexture;
    clone->mSmoothing = mSmoothing;
    clone->mSyncRequired = true;
    clone->setBlendMode(blendMode());
    clone->setAlpha(alpha());
    return clone;
}

void QuadBatch::setCapacity(int32_t value) {
    const int32_t oldCapacity = capacity();
    if (value == oldCapacity) return;
    if (value <= 0) throw platform::lang::Error("Capacity must be > 0");
    if (value > MAX_NUM_QUADS) value = MAX_NUM_QUADS;
    if (mNumQuads > value) mNumQuads = value;
    mVertexData.setNumVertices(value * 4);
    mIndexData.resize(static_cast<size_t>(value) * 6);
    // Only added quads need indices, as the pattern depends on position alone: quad 2 gets 8, 9,
    // 10 and 9, 11, 10, two triangles sharing a diagonal. When the batch shrinks the loop does not
    // run.
    for (int32_t i = oldCapacity; i < value; ++i) {
        const uint32_t v = static_cast<uint32_t>(i) * 4;
        uint32_t* index = &mIndexData[static_cast<size_t>(i) * 6];
        index[0] = v;
        index[1] = v + 1;
        index[2] = v + 2;
        index[3] = v + 1;
        index[4] = v + 3;
        index[5] = v + 2;
    }
    // The buffers were sized for the old capacity. changed() raises the flag that makes the next
    // draw create new ones.
    destroyBuffers();
    changed();
}

// From 0 the capacity goes to 16, 32, 64 and so on; 8192 doubles to 16384, which setCapacity()
// cuts to 16383.
void QuadBatch::expand() {
    const int32_t oldCapacity = capacity();
    setCapacity(oldCapacity < 8 ? 16 : oldCapacity * 2);
}

// Sizes both buffers for the whole capacity, not just the quads in use, so that syncBuffers() can
// later rewrite the front of the vertex buffer and leave the indices alone.
void QuadBatch::createBuffers() {
    destroyBuffers();
    const int32_t numVertices = mVertexData.numVertices();
    if (numVertices == 0) return;
    Context3D* context = &CurrentDriver::requireContext();
    mVertexBuffer = context->createVertexBuffer(numVertices, VertexData::ELEMENTS_PER_VERTEX, "staticDraw");
    mVertexBuffer->uploadFromVector(mVertexData.rawData(), 0, numVertices);
    const int32_t numIndices = static_cast<int32_t>(mIndexData.size());
    mIndexBuffer = context->createIndexBuffer(numIndices, "staticDraw");
    mIndexBuffer->uploadFromVector(std::span<const uint32_t>(mIndexData), 0, numIndices);
    mSyncRequired = false;
    mVerticesOpaque = verticesOpaque();
}

void QuadBatch::destroyBuffers() {
    if (mVertexBuffer) {
        mVertexBuffer->dispose();
        mVertexBuffer = nullptr;
    }
    if (mIndexBuffer) {
        mIndexBuffer->dispose();
        mIndexBuffer = nullptr;
    }
}

void QuadBatch::syncBuffers() {
    if (!mVertexBuffer) {
        createBuffers();
        return;
    }
    // Only the quads in use: the draw reads no vertex past them, and the index
    // pattern of the spare room stays valid.
    const int32_t used = mNumQuads * 4;
    // There are eight doubles per vertex, so 3 quads send 12 vertices or 96 values.
    mVertexBuffer->uploadFromVector(mVertexData.rawData().first(static_cast<size_t>(used) * 8), 0, used);
    mSyncRequired = false;
    mVerticesOpaque = verticesOpaque();
}

// mVerticesOpaque describes the last upload, so renderCustom() has to sync before it asks.
bool QuadBatch::drawsOpaque(double parentAlpha) const {
    return parentAlpha >= 1.0 && (!mTexture || mTexture->root()->opaque()) && mVerticesOpaque;
}

// Checks the fourth colour component of each vertex and stops at the first below 1.0. The spare
// room is left out, as it may hold vertices of quads already dropped.
bool QuadBatch::verticesOpaque() const {
    const std::span<const double> data = mVertexData.rawData();
    const size_t stride = VertexData::ELEMENTS_PER_VERTEX;
    const size_t end = static_cast<size_t>(mNumQuads) * 4 * stride;
    for (size_t i = VertexData::COLOR_OFFSET + 3; i < end; i += stride)
        if (data[i] < 1.0) return false;
    return true;
}

void QuadBatch::renderCustom(const Matrix& mvpMatrix, double parentAlpha, std::string_view blendMode) {
    if (mNumQuads == 0) return;
    // Must come before anything that uses the buffers: after setCapacity() they do not exist until
    // this call makes them.
    if (mSyncRequired) syncBuffers();
    Context3D* context = &CurrentDriver::requireContext();

    const bool pma = mVertexData.premultipliedAlpha();
    // Parent alpha reaches the pixels only through vc0, which the untinted texture program does
    // not read, so a value other than 1 forces the tinted program.
    const bool tinted = mTinted || parentAlpha != 1.0;
    // Premultiplied colours have to fade along with alpha: a parent alpha of 0.5 gives (0.5, 0.5,
    // 0.5, 0.5), and without premultiplication (1, 1, 1, 0.5).
    const double a = pma ? parentAlpha : 1.0;
    sRenderAlpha = {a, a, a, parentAlpha};
    utils::MatrixUtil::convertTo3D(mvpMatrix, sRenderMatrix);
    const std::string_view mode = blendMode.empty() ? std::string_view(this->blendMode()) : blendMode;
    // Opaque quads over anything look the same blended or not; unblended, a
    // software rasteriser writes them straight and drops what they cover.
    core::RenderSupport::setBlendFactors(pma, mode == BlendMode::NORMAL && drawsOpaque(parentAlpha)
                                                  ? std::string_view(BlendMode::NONE)
                                                  : mode);

    context->setProgram(getProgram(tinted));
    context->setProgramConstantsFromVector("vertex", 0, sRenderAlpha, 1);
    context->setProgramConstantsFromMatrix("vertex", 1, sRenderMatrix, true);
    context->setVertexBufferAt(0, mVertexBuffer, VertexData::POSITION_OFFSET, "float2");
    // The slots follow the shaders in getProgram(): the untextured one reads the colour in va1
    // every time, the textured one only when tinted.
    if (!mTexture || tinted) context->setVertexBufferAt(1, mVertexBuffer, VertexData::COLOR_OFFSET, "float4");
    if (mTexture) {
        context->setTextureAt(0, mTexture->base());
        context->setVertexBufferAt(2, mVertexBuffer, VertexData::TEXCOORD_OFFSET, "float2");
    }
    context->drawTriangles(mIndexBuffer, 0, mNumQuads * 2);
    // Unbinding keeps this batch's texture and buffers from carrying over into a later draw whose
    // program reads other slots.
    if (mTexture) {
        context->setTextureAt(0, nullptr);
        context->setVertexBufferAt(2, nullptr);
    }
    context->setVertexBufferAt(1, nullptr);
    context->setVertexBufferAt(0, nullptr);
}

void QuadBatch::reset() {
    // Zeroing the count is enough to drop the quads: the next add writes from vertex 0 again and
    // sets the state anew.
    mNumQuads = 0;
    mTexture = nullptr;
    mSmoothing.clear();
    changed();
}

void QuadBatch::addImage(Image& image, double parentAlpha, const Matrix* modelViewMatrix,
                         std::string_view blendMode) {
    addQuad(image, parentAlpha, image.texture(), image.smoothing(), modelViewMatrix, blendMode);
}

void QuadBatch::addQuad(Quad& quad, double parentAlpha, const textures::TexturePtr& texture,
                        std::string_view smoothing, const Matrix* modelViewMatrix,
                        std::string_view blendMode) {
    // Tested before anything is changed. Below the limit, expand() is sure to make room for one
    // more quad.
    if (mNumQuads >= MAX_NUM_QUADS) throw tooManyQuads();
    if (!modelViewMatrix) modelViewMatrix = &quad.transformationMatrix();
    const double alpha = parentAlpha * quad.alpha();
    const int32_t vertexID = mNumQuads * 4;
    if (mNumQuads + 1 > capacity()) expand();
    if (mNumQuads == 0) {
        setBlendMode(blendMode.empty() ? std::string_view(quad.blendMode()) : blendMode);
        mTexture = texture;
        // The untextured program uses vertex colours regardless, so the flag matters only with a
        // texture. A quad's own alpha below 1 already shows in quad.tinted(); the parent's has to
        // be tested here.
        mTinted = texture ? (quad.tinted() || parentAlpha != 1.0) : false;
        mSmoothing.assign(smoothing);
        mVertexData.setPremultipliedAlpha(quad.premultipliedAlpha(), true);
    }
    quad.copyVertexDataTransformedTo(mVertexData, vertexID, modelViewMatrix);
    // Must follow the copy, which writes the quad's unfaded vertices. Parent alpha 0.5 and quad
    // alpha 0.5 scale them by 0.25.
    if (alpha != 1.0) mVertexData.scaleAlpha(vertexID, alpha, 4);
    changed();
    ++mNumQuads;
}

void QuadBatch::addQuadBatch(QuadBatch& quadBatch, double parentAlpha, const Matrix* modelViewMatrix,
                             std::string_view blendMode) {
    if (!modelViewMatrix) modelViewMatrix = &quadBatch.transformationMatrix();
    const bool tinted = quadBatch.mTinted;
    const double alpha = parentAlpha * quadBatch.alpha();
    const int32_t vertexID = mNumQuads * 4;
    const int32_t numQuads = quadBatch.numQuads();
    if (mNumQuads + numQuads > MAX_NUM_QUADS) throw tooManyQuads();
    // Grows straight to the sum instead of doubling: 10 quads joined by 30 in a batch with room
    // for 16 give a capacity of 40.
    if (mNumQuads + numQuads > capacity()) setCapacity(mNumQuads + numQuads);
    if (mNumQuads == 0) {
        setBlendMode(blendMode.empty() ? std::string_view(quadBatch.blendMode()) : blendMode);
        mTexture = quadBatch.mTexture;
        mTinted = tinted || parentAlpha != 1.0;
        mSmoothing = quadBatch.mSmoothing;
        mVertexData.setPremultipliedAlpha(quadBatch.mVertexData.premultipliedAlpha(), false);
    }
    quadBatch.mVertexData.copyTransformedTo(mVertexData, vertexID, modelViewMatrix, 0, numQuads * 4);
    // The source vertices already carry the alpha of their quads, so only the source batch's own
    // alpha and the parent's are applied here.
    if (alpha != 1.0) mVertexData.scaleAlpha(vertexID, alpha, numQuads * 4);
    changed();
    mNumQuads += numQuads;
}

bool QuadBatch::isStateChange(bool tinted, double parentAlpha, const textures::Texture* texture,
                              std::string_view smoothing, std::string_view blendMode,
                              int32_t numQuads) const {
    // An empty batch fits any state, because the first add defines it.
    if (mNumQuads == 0) return false;
    if (mNumQuads + numQuads > MAX_NUM_QUADS) return true;
    // Without textures, colour and alpha lie in the vertices, so tint and smoothing may differ and
    // only the blend mode separates batches.
    if (!mTexture && !texture) return this->blendMode() != blendMode;
    // Textures are compared by base(), so different textures on the same base can share a batch.
    // Tint is worked out as addQuad() stores it.
    if (mTexture && texture)
        return mTexture->base() != texture->base() || mTexture->repeat() != texture->repeat() ||
               mSmoothing != smoothing || mTinted != (tinted || parentAlpha != 1.0) ||
               this->blendMode() != blendMode;
    return true;
}

// Quad n owns vertices 4n to 4n + 3, so quad 3 covers 12 to 15. The matrix is applied on top of
// the one used when the quad was added.
void QuadBatch::transformQuad(int32_t quadID, const Matrix& matrix) {
    mVertexData.transformVertex(quadID * 4, matrix, 4);
    changed();
}

uint32_t QuadBatch::getVertexColor(int32_t quadID, int32_t vertexID) const {
    return mVertexData.getColor(quadID * 4 + vertexID);
}

void QuadBatch::setVertexColor(int32_t quadID, int32_t vertexID, uint32_t color) {
    mVertexData.setColor(quadID * 4 + vertexID, color);
    changed();
}

double QuadBatch::getVertexAlpha(int32_t quadID, int32_t vertexID) const {
    return mVertexData.getAlpha(quadID * 4 + vertexID);
}

void QuadBatch::setVertexAlpha(int32_t quadID, int32_t vertexID, double alpha) {
    mVertexData.setAlpha(quadID * 4 + vertexID, alpha);
    changed();
}

void QuadBatch::setQuadColor(int32_t quadID, uint32_t color) {
    for (int32_t i = 0; i < 4; ++i)
        mVertexData.setColor(quadID * 4 + i, color);
    changed();
}

void QuadBatch::setQuadAlpha(int32_t quadID, double alpha) {
    for (int32_t i = 0; i < 4; ++i)
        mVertexData.setAlpha(quadID * 4 + i, alpha);
    changed();
}

Rectangle& QuadBatch::getQuadBounds(int32_t quadID, const Matrix* transformationMatrix,
                                    Rectangle& resultRect) const {
    return mVertexData.getBounds(transformationMatrix, quadID * 4, 4, resultRect);
}

Rectangle& QuadBatch::getBounds(const DisplayObject* targetSpace, Rectangle& resultRect) const {
    // Vertices are stored in batch coordinates, so the batch's own space needs no matrix.
    if (targetSpace == this) return mVertexData.getBounds(nullptr, 0, mNumQuads * 4, resultRect);
    Matrix matrix;
    getTransformationMatrix(targetSpace, matrix);
    return mVertexData.getBounds(&matrix, 0, mNumQuads * 4, resultRect);
}

void QuadBatch::render(core::RenderSupport& support, double parentAlpha) {
    if (mNumQuads == 0) return;
    noteDrawn(support);
    if (mBatchable) {
        support.batchQuadBatch(*this, parentAlpha);
    } else {
        // Quads collected so far have to be drawn first, or they would end up on top of this batch
        // although they come earlier in the tree.
        support.finishQuadBatch();
        support.raiseDrawCount();
        renderCustom(support.mvpMatrix(), alpha() * parentAlpha, support.blendMode());
    }
}

// Looks the program up by name and assembles it only on a miss, so the name has to differ wherever
// the shader source would. Textured programs vary by tint and sampling state.
const std::shared_ptr<platform::display3d::Program3D>& QuadBatch::getProgram(bool tinted) {
    const std::string_view name =
        mTexture ? std::string_view(getImageProgramName(tinted, mTexture->mipMapping(), mTexture->repeat(),
                                                        mTexture->format(), mSmoothing))
                 : QUAD_PROGRAM_NAME;
    if (const auto& program = CurrentDriver::program(name)) return program;

    std::string vertexShader, fragmentShader;
    if (!mTexture) {
        vertexShader = "m44 op, va0, vc1 \n"
                       "mul v0, va1, vc0 \n";
        fragmentShader = "mov oc, v0       \n";
    } else {
        vertexShader = tinted ? "m44 op, va0, vc1 \n"
                                "mul v0, va1, vc0 \n"
                                "mov v1, va2      \n"
                              : "m44 op, va0, vc1 \n"
                                "mov v1, va2      \n";
        fragmentShader = tinted ? "tex ft1,  v1, fs0 <flags> \n"
                                  "mul  oc, ft1,  v0       \n"
                                : "tex  oc,  v1, fs0 <flags> \n";
        const std::string flags = core::RenderSupport::getTextureLookupFlags(
            mTexture->format(), mTexture->mipMapping(), mTexture->repeat(), mSmoothing);
        // Seven is the length of the marker, which both textured sources contain once, so find()
        // succeeds.
        fragmentShader.replace(fragmentShader.find("<flags>"), 7, flags);
    }
    CurrentDriver::registerProgramFromSource(name, vertexShader, fragmentShader);
    return CurrentDriver::program(name);
}

// Packs the state into bits and prints them in hex: tinted with mipmaps is 1 + 2 = 3, or QB_i.3;
// tinted, repeating and trilinear is 1 + 4 + 16 = 21, or QB_i.15. Smoothing and format names not
// tested here set no bit. References into an unordered_map survive its growth, so the result stays
// valid.
const std::string& QuadBatch::getImageProgramName(bool tinted, bool mipMap, bool repeat,
                                                  std::string_view format, std::string_view smoothing) {
    static std::unordered_map<uint32_t, std::string> sProgramNameCache;
    uint32_t bits = 0;
    if (tinted) bits |= 1;
    if (mipMap) bits |= 2;
    if (repeat) bits |= 4;
    if (smoothing == "none")
        bits |= 8;
    else if (smoothing == "trilinear")
        bits |= 16;
    if (format == "compressed")
        bits |= 32;
    else if (format == "compressedAlpha")
        bits |= 64;
    auto it = sProgramNameCache.find(bits);
    if (it == sProgramNameCache.end()) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", bits);
        it = sProgramNameCache.emplace(bits, std::string("QB_i.") + hex).first;
    }
    return it->second;
}

void QuadBatch::compile(DisplayObject& object, std::vector<QuadBatchPtr>& quadBatches) {
    compileObject(object, quadBatches, -1, Matrix(), 1.0, {}, false);
}

// Returns the index of the batch in use at the end, which the caller passes to the next sibling so
// that neighbours can share a batch. An index of -1 marks the outermost call, which alone prepares
// batch 0 and trims the list.
int32_t QuadBatch::compileObject(DisplayObject& object, std::vector<QuadBatchPtr>& quadBatches,
                                 int32_t quadBatchID, const Matrix& transformationMatrix, double alpha,
                                 std::string_view blendMode, bool ignoreCurrentFilter) {
    const bool isRootObject = quadBatchID == -1;
    double objectAlpha;
    if (isRootObject) {
        quadBatchID = 0;
        objectAlpha = 1.0;
        blendMode = object.blendMode();
        ignoreCurrentFilter = true;
        if (quadBatches.empty())
            quadBatches.push_back(std::make_shared<QuadBatch>());
        else
            quadBatches[0]->reset();
    } else {
        objectAlpha = object.alpha();
    }

    const filters::FragmentFilterPtr filter = ignoreCurrentFilter ? nullptr : object.filter();
    if (filter) {
        const std::string& mode = filter->mode();
        // Later quads cover earlier ones, so ABOVE compiles the object before the filter's result
        // and BELOW after it; other modes keep the result alone. The calls on the same object pass
        // true to skip its filter, or they would enter this branch without end.
        if (mode == filters::FragmentFilter::ABOVE)
            quadBatchID =
                compileObject(object, quadBatches, quadBatchID, transformationMatrix, alpha, blendMode, true);
        const QuadBatchPtr filtered = filter->compile(object);
        quadBatchID =
            compileObject(*filtered, quadBatches, quadBatchID, transformationMatrix, alpha, blendMode, false);
        if (mode == filters::FragmentFilter::BELOW)
            quadBatchID =
                compileObject(object, quadBatches, quadBatchID, transformationMatrix, alpha, blendMode, true);
    } else if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        const int numChildren = container->numChildren();
        Matrix childMatrix;
        for (int i = 0; i < numChildren; ++i) {
            const DisplayObjectPtr child = container->getChildAt(i);
            if (!child->hasVisibleArea()) continue;
            const std::string_view childBlendMode =
                child->blendMode() == BlendMode::AUTO ? blendMode : std::string_view(child->blendMode());
            // Each child starts again from the container's matrix, or the transforms of siblings
            // would pile up.
            childMatrix.copyFrom(transformationMatrix);
            core::RenderSupport::transformMatrixForObject(childMatrix, *child);
            // The alpha handed down is a running product: 0.5 from above and a container alpha of
            // 0.5 give the children 0.25.
            quadBatchID = compileObject(*child, quadBatches, quadBatchID, childMatrix, alpha * objectAlpha,
                                        childBlendMode, false);
        }
    } else if (dynamic_cast<Quad*>(&object) || dynamic_cast<QuadBatch*>(&object)) {
        auto* quad = dynamic_cast<Quad*>(&object);
        auto* batch = dynamic_cast<QuadBatch*>(&object);
        textures::TexturePtr texture;
        std::string_view smoothing;
        bool tinted;
        int32_t numQuads;
        if (quad) {
            if (auto* image = dynamic_cast<Image*>(quad)) {
                texture = image->texture();
                smoothing = image->smoothing();
            }
            tinted = quad->tinted();
            numQuads = 1;
        } else {
            texture = batch->mTexture;
            smoothing = batch->mSmoothing;
            tinted = batch->mTinted;
            numQuads = batch->mNumQuads;
        }
        // Only the current batch is considered, even if an earlier one would match, because
        // joining that one would draw the object beneath those in between. The test includes the
        // object's own alpha, while the add calls below leave it out, as they multiply it in
        // themselves.
        if (quadBatches[static_cast<size_t>(quadBatchID)]->isStateChange(
                tinted, alpha * objectAlpha, texture.get(), smoothing, blendMode, numQuads)) {
            ++quadBatchID;
            if (quadBatches.size() <= static_cast<size_t>(quadBatchID))
                quadBatches.push_back(std::make_shared<QuadBatch>());
            // A batch reused from a previous compile keeps its old quads until this point.
            quadBatches[static_cast<size_t>(quadBatchID)]->reset();
        }
        QuadBatch& target = *quadBatches[static_cast<size_t>(quadBatchID)];
        if (quad)
            target.addQuad(*quad, alpha, texture, smoothing, &transformationMatrix, blendMode);
        else
            target.addQuadBatch(*batch, alpha, &transformationMatrix, blendMode);
    } else {
        throw platform::lang::Error("Unsupported display object: " + object.classInfo().name());
    }

    // Only the outermost call can trim, since inner calls do not know what later siblings need. A
    // final index of 2 leaves three batches.
    if (isRootObject) {
        // Exactly the batches used remain.
        while (quadBatches.size() > static_cast<size_t>(quadBatchID) + 1) {
            quadBatches.back()->dispose();
            quadBatches.pop_back();
        }
    }
    return quadBatchID;
}

} // namespace scene::display
