/*
 * Keeps a rectangle's corners and colours in one four-vertex VertexData and answers bounds and
 * copy requests from it. The colour setters write the vertices first, report the change, then
 * refresh the cached mTinted, which batching reads to tell whether vertex colours matter. The
 * object's own alpha stays out of the vertices until a batch copies them.
 */
#include "scene/display/Quad.h"

#include "platform/lang/ClassInfo.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/DisplayObjectContainer.h"

namespace scene::display {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::ClassInfo;

Quad::Quad(double width, double height, uint32_t color, bool premultipliedAlpha)
    : mTinted(color != 0xFFFFFF), mVertexData(4, premultipliedAlpha) {
    if (width == 0.0 || height == 0.0)
        throw platform::lang::ArgumentError("Invalid size: width and height must not be zero");
    mVertexData.setPosition(1, width, 0.0);
    mVertexData.setPosition(2, 0.0, height);
    // Vertex 3 doubles as the record of the size: getBounds() reads it back as width and height.
    mVertexData.setPosition(3, width, height);
    mVertexData.setUniformColor(color);
    onVertexDataChanged();
}

Quad::~Quad() = default;

ClassInfo& Quad::staticClassInfo() {
    static ClassInfo info("scene.display::Quad", &DisplayObject::staticClassInfo());
    return info;
}

void Quad::registerClass() {
    staticClassInfo()
        .property<Quad>("color", &Quad::color, &Quad::setColor)
        .property<Quad>("tinted", &Quad::tinted)
        .property<Quad>("premultipliedAlpha", &Quad::premultipliedAlpha);
}

void Quad::setVertexColor(int32_t vertexID, uint32_t color) {
    mVertexData.setColor(vertexID, color);
    onVertexDataChanged();
    mTinted = color != 0xFFFFFF || mVertexData.tinted();
}

void Quad::setVertexAlpha(int32_t vertexID, double alpha) {
    mVertexData.setAlpha(vertexID, alpha);
    onVertexDataChanged();
    mTinted = alpha != 1.0 || mVertexData.tinted();
}

void Quad::setColor(uint32_t value) {
    mVertexData.setUniformColor(value);
    onVertexDataChanged();
    // White alone does not clear the flag: a quad with an object alpha of 0.5 stays tinted.
    mTinted = value != 0xFFFFFF || alpha() != 1.0 || mVertexData.tinted();
}

// The vertices stay as they are, since QuadBatch::addQuad() multiplies this alpha into its own
// copy. The flag must still follow, because a textured batch drawn untinted does not read vertex
// alpha.
void Quad::setAlpha(double value) {
    DisplayObject::setAlpha(value);
    mTinted = value < 1.0 || mVertexData.tinted();
}

void Quad::copyVertexDataTo(utils::VertexData& targetData, int32_t targetVertexID) {
    mVertexData.copyTo(targetData, targetVertexID);
}

// QuadBatch::addQuad() fetches the vertices through this virtual method, so an override decides
// what lands in the batch.
void Quad::copyVertexDataTransformedTo(utils::VertexData& targetData, int32_t targetVertexID,
                                       const Matrix* matrix) {
    mVertexData.copyTransformedTo(targetData, targetVertexID, matrix, 0, 4);
}

Rectangle& Quad::getBounds(const DisplayObject* targetSpace, Rectangle& resultRect) const {
    Point corner;
    if (targetSpace == this) {
        mVertexData.getPosition(3, corner);
        resultRect.setTo(0.0, 0.0, corner.x, corner.y);
    } else if (targetSpace == static_cast<const DisplayObject*>(parent()) && rotation() == 0.0 &&
               skewX() == 0.0 && skewY() == 0.0) {
        // The common case without building a matrix.
        const double sx = scaleX(), sy = scaleY();
        mVertexData.getPosition(3, corner);
        resultRect.setTo(x() - pivotX() * sx, y() - pivotY() * sy, corner.x * sx, corner.y * sy);
        // A negative scale mirrors the quad, so the origin moves to the other edge. With x 50,
        // pivot 10, width 100 and scale -2, x 70 and width -200 become x -130 and width 200.
        if (sx < 0) {
            resultRect.width *= -1;
            resultRect.x -= resultRect.width;
        }
        if (sy < 0) {
            resultRect.height *= -1;
            resultRect.y -= resultRect.height;
        }
    } else {
        Matrix matrix;
        getTransformationMatrix(targetSpace, matrix);
        mVertexData.getBounds(&matrix, 0, 4, resultRect);
    }
    return resultRect;
}

void Quad::render(core::RenderSupport& support, double parentAlpha) {
    noteDrawn(support);
    support.batchQuad(*this, parentAlpha);
}

} // namespace scene::display
