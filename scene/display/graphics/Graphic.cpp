/*
 * Keeps a triangle mesh, its two GPU buffers and its material in step for a shape whose points a
 * subclass supplies. Changes only set flags; render then has validateNow rebuild the mesh or redo
 * its texture coordinates, uploads the result and draws it. The invalid flags outlive the
 * validation and are cleared by the upload, which is how render learns that the buffers are out of
 * date. Bounds and the hit tests here read the stored box and do not wait for a build.
 */
#include "scene/display/graphics/Graphic.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/IndexBuffer3D.h"
#include "platform/display3D/VertexBuffer3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/utils/WeakMap.h"
#include "scene/core/CurrentDriver.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/BlendMode.h"
#include "scene/display/materials/StandardMaterial.h"
#include "scene/display/shaders/StandardVertexShader.h"
#include "scene/display/shaders/VertexColorFragmentShader.h"
#include "scene/errors/AbstractMethodError.h"
#include "scene/events/Event.h"
#include "scene/events/EventDispatcher.h"

#include <algorithm>
#include <cmath>

namespace scene::display::graphics {

using core::CurrentDriver;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::ClassInfo;

namespace {

struct DefaultShaders {
    shaders::IShaderPtr vertexShader;
    shaders::IShaderPtr fragmentShader;
};

// The default shaders of each driver, held without keeping the driver alive.
DefaultShaders& defaultShaders() {
    static platform::utils::WeakMap<platform::lang::NativeObject, DefaultShaders> sByDriver;
    static DefaultShaders sWithoutDriver;
    DefaultShaders* shaders = &sWithoutDriver;
    if (auto driver = CurrentDriver::dispatcher()) {
        const platform::lang::NativePtr key = driver;
        shaders = sByDriver.find(key);
        if (!shaders) {
            // An empty entry goes in first and is looked up again, so that the objects made below
            // land in the stored pair and are found by the next shape.
            sByDriver.set(key, DefaultShaders{});
            shaders = sByDriver.find(key);
        }
    }
    if (!shaders->vertexShader) shaders->vertexShader = std::make_shared<shaders::StandardVertexShader>();
    if (!shaders->fragmentShader)
        shaders->fragmentShader = std::make_shared<shaders::VertexColorFragmentShader>();
    return *shaders;
}

// Scratch of getBounds and hitTest.
Matrix sHelperMatrix;
// hitTest reads this through the reference that getBounds returns, so the next hitTest of any
// shape overwrites it.
Rectangle sGraphicHelperRect;

} // namespace

Graphic::Graphic() {
    const DefaultShaders& shaders = defaultShaders();
    setMaterial(std::make_shared<materials::StandardMaterial>(shaders.vertexShader, shaders.fragmentShader));
    // A shape made while no driver is current registers nowhere and does not hear of new contexts.
    if (auto driver = CurrentDriver::dispatcher()) {
        // The listener is bound to this object, so it has to be removed before the object goes;
        // the destructor and dispose both see to it.
        mContextListener = platform::lang::Function::bind(this, &Graphic::onContextCreated);
        driver->addEventListener(events::Event::CONTEXT3D_CREATE, mContextListener);
        mContextDriver = driver;
    }
}

Graphic::~Graphic() {
    stopListening();
}

ClassInfo& Graphic::staticClassInfo() {
    static ClassInfo info("scene.display.graphics::Graphic", &DisplayObject::staticClassInfo());
    return info;
}

void Graphic::registerClass() {
    staticClassInfo()
        .property<Graphic>("precisionHitTest", &Graphic::precisionHitTest, &Graphic::setPrecisionHitTest)
        .property<Graphic>("precisionHitTestDistance", &Graphic::precisionHitTestDistance,
                           &Graphic::setPrecisionHitTestDistance);
}

void Graphic::stopListening() {
    // Removed where it was registered, even if another driver is current now.
    if (auto driver = mContextDriver.lock())
        driver->removeEventListener(events::Event::CONTEXT3D_CREATE, mContextListener);
    // The empty pointer turns a second call, as from the destructor after dispose, into nothing.
    mContextDriver.reset();
}

void Graphic::onContextCreated() {
    isInvalid = true;
    uvsInvalid = true;
    // Without this, validateNow would return at once and skip the rebuild.
    hasValidatedGeometry = false;
    // Buffers of the lost context are dead; the next render makes new ones.
    destroyBuffers();
    if (_material) _material->restoreOnLostContext();
}

void Graphic::setMaterial(materials::IMaterialPtr value) {
    platform::FrameChanges::mark();
    // The former material is let go but not disposed; dispose() only reaches the one held at that
    // time.
    _material = std::move(value);
    _materialNumTextures = _material ? static_cast<int>(_material->textures().size()) : 0;
}

void Graphic::setUVMatrix(const Matrix* value) {
    platform::FrameChanges::mark();
    if (value)
        _uvMatrix = *value;
    else
        _uvMatrix.reset();
    // The mesh itself stays: validateNow just redoes the coordinates, unless a build is due as
    // well.
    uvsInvalid = true;
    hasValidatedGeometry = false;
}

void Graphic::extendBounds(double x, double y) {
    // As long as the lower corner does not pass the upper one, a point below the first cannot be
    // above the second, so one test per axis may be skipped.
    if (x < minBounds.x)
        minBounds.x = x;
    else if (x > maxBounds.x)
        maxBounds.x = x;
    if (y < minBounds.y)
        minBounds.y = y;
    else if (y > maxBounds.y)
        maxBounds.y = y;
}

void Graphic::buildGeometry() {
    throw errors::AbstractMethodError();
}

void Graphic::applyUVMatrix() {
    const size_t numVertices = vertices.size() / VERTEX_STRIDE;
    // Coordinates kept from a mesh of another size do not fit these vertices, so nothing is
    // written.
    if (mBuiltUVs.size() != numVertices * 2) return;
    for (size_t i = 0; i < numVertices; ++i) {
        // u and v are the last two of a vertex's nine numbers. With a scale of 1/256, a stored u
        // of 128 becomes 0.5, and 0.5 again on a repeat, as the stored value is not changed.
        double* uv = &vertices[i * VERTEX_STRIDE + 7];
        const double u = mBuiltUVs[i * 2], v = mBuiltUVs[i * 2 + 1];
        if (_uvMatrix) {
            uv[0] = _uvMatrix->a * u + _uvMatrix->c * v + _uvMatrix->tx;
            uv[1] = _uvMatrix->b * u + _uvMatrix->d * v + _uvMatrix->ty;
        } else {
            uv[0] = u;
            uv[1] = v;
        }
    }
}

void Graphic::validateNow() {
    if (hasValidatedGeometry || mDisposed) return;
    // Set before the work, so that a call made from within the build returns at once.
    hasValidatedGeometry = true;
    // isInvalid stays set until upload clears it, so a matrix change between validateNow and the
    // next render leads to a full build again.
    if (isInvalid) {
        buildGeometry();
        const size_t numVertices = vertices.size() / VERTEX_STRIDE;
        // The coordinates are saved before applyUVMatrix overwrites them in the mesh.
        mBuiltUVs.resize(numVertices * 2);
        for (size_t i = 0; i < numVertices; ++i) {
            mBuiltUVs[i * 2] = vertices[i * VERTEX_STRIDE + 7];
            mBuiltUVs[i * 2 + 1] = vertices[i * VERTEX_STRIDE + 8];
        }
        applyUVMatrix();
    } else if (uvsInvalid) {
        applyUVMatrix();
    }
}

void Graphic::destroyBuffers() {
    if (vertexBuffer) {
        vertexBuffer->dispose();
        vertexBuffer = nullptr;
    }
    if (indexBuffer) {
        indexBuffer->dispose();
        indexBuffer = nullptr;
    }
}

void Graphic::upload() {
    platform::display3d::Context3D* context = &CurrentDriver::requireContext();
    // Buffers only grow: a shape redrawn with as many points or fewer (a swinging
    // wire, whose curve takes a few more or fewer points each frame) uploads into
    // the ones it has and allocates nothing. Unused indices form empty triangles.
    const int numVertices = static_cast<int>(vertices.size() / VERTEX_STRIDE);
    if (!vertexBuffer || vertexBuffer->numVertices() < numVertices) {
        // A replacement grows by at least about half: with room for 100 vertices and 110 wanted,
        // the new buffer takes 150. The first buffer fits exactly.
        const int capacity =
            vertexBuffer ? std::max(numVertices, vertexBuffer->numVertices() * 3 / 2) : numVertices;
        if (vertexBuffer) vertexBuffer->dispose();
        vertexBuffer = context->createVertexBuffer(capacity, VERTEX_STRIDE, "staticDraw");
    }
    // Older vertices may stay behind the new ones, as no index of the new mesh points at them.
    vertexBuffer->uploadFromVector(std::span<const double>(vertices), 0, numVertices);
    const int numIndices = static_cast<int>(indices.size());
    if (!indexBuffer || indexBuffer->numIndices() < numIndices) {
        int capacity = indexBuffer ? std::max(numIndices, indexBuffer->numIndices() * 3 / 2) : numIndices;
        // Rounds up to whole triangles: room for 15 indices and a need of 18 gives 22, then 24.
        capacity += (3 - capacity % 3) % 3;
        if (indexBuffer) indexBuffer->dispose();
        indexBuffer = context->createIndexBuffer(capacity, "staticDraw");
    }
    const int indexCapacity = indexBuffer->numIndices();
    if (indexCapacity == numIndices) {
        indexBuffer->uploadFromVector(std::span<const uint32_t>(indices), 0, numIndices);
    } else {
        mPaddedIndices.assign(indices.begin(), indices.end());
        // The tail has to be overwritten, since the draw is given the buffer without an index
        // count and old triangles there would show. Three zeros name vertex 0 three times, a
        // triangle without area.
        mPaddedIndices.resize(static_cast<size_t>(indexCapacity), 0);
        indexBuffer->uploadFromVector(std::span<const uint32_t>(mPaddedIndices), 0, indexCapacity);
    }
    // Cleared only after both uploads, so that one that throws is tried again at the next render.
    isInvalid = false;
    uvsInvalid = false;
}

void Graphic::render(core::RenderSupport& support, double parentAlpha) {
    noteDrawn(support);
    validateNow();
    // An empty shape leaves before upload asks for a context, and without ending the quad batch.
    if (mDisposed || indices.size() < 3) return;
    if (isInvalid || uvsInvalid || !vertexBuffer) upload();
    // Pending quads first, so that this shape keeps its place in the drawing order.
    support.finishQuadBatch();
    platform::display3d::Context3D* context = &CurrentDriver::requireContext();
    const std::string& mode = blendMode() == BlendMode::AUTO ? support.blendMode() : blendMode();
    core::RenderSupport::setBlendFactors(false, mode);
    if (!_material) return;
    _material->drawTriangles(context, support.mvpMatrix3D(), vertexBuffer, indexBuffer,
                             alpha() * parentAlpha);
    support.raiseDrawCount();
    // Empties the texture and vertex slots, so that the next draw does not start with this shape's
    // textures and buffers still bound.
    context->setTextureAt(0, nullptr);
    context->setTextureAt(1, nullptr);
    for (int i = 0; i < 3; ++i)
        context->setVertexBufferAt(i, nullptr, 0, "float4");
}

Rectangle& Graphic::getBounds(const DisplayObject* targetSpace, Rectangle& resultRect) const {
    if (mDisposed) {
        resultRect.setEmpty();
        return resultRect;
    }
    if (targetSpace == this) {
        resultRect.setTo(minBounds.x, minBounds.y, maxBounds.x - minBounds.x, maxBounds.y - minBounds.y);
    } else {
        const Matrix& m = getTransformationMatrix(targetSpace, sHelperMatrix);
        // Two corners are not enough once the shape is turned: a 10 by 10 box at 45 degrees is
        // about 14.14 wide, which takes all four to find.
        const Point corners[4] = {{minBounds.x, minBounds.y},
                                  {maxBounds.x, minBounds.y},
                                  {maxBounds.x, maxBounds.y},
                                  {minBounds.x, maxBounds.y}};
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (const Point& corner : corners) {
            const Point p = m.transformPoint(corner);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        resultRect.setTo(minX, minY, maxX - minX, maxY - minY);
    }
    // The box grows after the transformation, so the distance counts in units of targetSpace: with
    // 5, a box of 100 by 50 becomes 110 by 60.
    if (_precisionHitTest) {
        const double d = _precisionHitTestDistance;
        resultRect.setTo(resultRect.x - d, resultRect.y - d, resultRect.width + 2 * d,
                         resultRect.height + 2 * d);
    }
    return resultRect;
}

DisplayObject* Graphic::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    if (mDisposed) return nullptr;
    // With this shape as the target, the box comes back untransformed and, when precise testing is
    // on, already grown.
    const Rectangle& bounds = getBounds(this, sGraphicHelperRect);
    if (!bounds.containsPoint(localPoint)) return nullptr;
    if (_precisionHitTest && !shapeHitTestLocalInternal(localPoint.x, localPoint.y)) return nullptr;
    return this;
}

bool Graphic::shapeHitTestLocalInternal(double localX, double localY) {
    const double d = _precisionHitTestDistance;
    return localX >= minBounds.x - d && localX <= maxBounds.x + d && localY >= minBounds.y - d &&
           localY <= maxBounds.y + d;
}

bool Graphic::shapeHitTest(double stageX, double stageY) {
    if (mDisposed) return false;
    // The precision distance plays no part here, so this box can be smaller than the one hitTest
    // uses.
    const Point local = globalToLocal(Point(stageX, stageY));
    return local.x >= minBounds.x && local.x <= maxBounds.x && local.y >= minBounds.y &&
           local.y <= maxBounds.y;
}

void Graphic::dispose() {
    // Goes first, so that no context event reaches a shape that is half taken down.
    stopListening();
    DisplayObject::dispose();
    destroyBuffers();
    if (_material) {
        // Cleared before the call: a material that throws is not disposed twice.
        auto material = std::move(_material);
        setMaterial(nullptr);
        material->dispose();
    }
    _materialNumTextures = 0;
    vertices.clear();
    indices.clear();
    mBuiltUVs.clear();
    _uvMatrix.reset();
    minBounds = Point();
    maxBounds = Point();
    hasValidatedGeometry = false;
    // Buffers and material are null by now, so a second call finds nothing more of them to free.
    mDisposed = true;
}

} // namespace scene::display::graphics
