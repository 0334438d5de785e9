/*
 * Turns pen and shape calls into display objects added to one container. The begin and line calls
 * only record a style; moveTo, lineTo and the curves then create the current stroke and fill on
 * demand and append vertices to them. The draw calls add a ready-made shape for the fill and trace
 * their outline through the same pen calls. Changing a style ends the current graphic, which stays
 * in the container unless it is a fill of fewer than three vertices, so a style must be set before
 * the path that uses it. A pen x of NAN means there is no pen position yet.
 */
#include "scene/display/Graphics.h"

#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/graphics/Fill.h"
#include "scene/display/graphics/NGon.h"
#include "scene/display/graphics/Plane.h"
#include "scene/display/graphics/RoundedRectangle.h"
#include "scene/display/graphics/Stroke.h"
#include "scene/display/materials/IMaterial.h"
#include "scene/display/shaders/TextureFragmentShader.h"
#include "scene/display/util/CurveUtil.h"
#include "scene/textures/Texture.h"

#include <algorithm>
#include <numbers>

namespace scene::display {

using graphics::Graphic;
using platform::geom::Matrix;

namespace {

// Zero, negative and NaN thicknesses all give false, because a comparison with NaN fails; such a
// line style draws no stroke.
bool thicknessSet(double thickness) {
    return thickness > 0;
}

// Writes the first texture of a material, growing an empty list.
void setFirstTexture(materials::IMaterial& material, const textures::TexturePtr& texture) {
    auto& list = material.textures();
    if (list.empty())
        list.push_back(texture);
    else
        list[0] = texture;
}

} // namespace

// The container comes as a raw pointer and is used without a null test, so it must be non-null and
// outlive the drawing calls.
Graphics::Graphics(DisplayObjectContainer* displayObjectContainer) : _container(displayObjectContainer) {}

Graphics::~Graphics() = default;

// One shader is created on first use and shared by all Graphics objects; applyStyle puts it on the
// material of a graphic that has a texture but no material of its own in the style.
const shaders::IShaderPtr& Graphics::textureFragmentShader() {
    static const shaders::IShaderPtr sTextureFragmentShader =
        std::make_shared<shaders::TextureFragmentShader>();
    return sTextureFragmentShader;
}

// Empties the whole container, including children that were added to it by other means, and drops
// both styles; a new style must be set before anything is drawn again.
void Graphics::clear() {
    while (_container->numChildren() > 0) {
        // Holding the pointer keeps the child alive through its disposal and removal, even when
        // the container was its last owner.
        DisplayObjectPtr child = _container->getChildAt(0);
        child->dispose();
        _container->removeChildAt(0);
    }
    _penPosX = NAN;
    _penPosY = NAN;
    // The current stroke and fill may still point at children disposed above; ending them makes
    // the next path call create new ones.
    endStroke();
    endFill();
}

void Graphics::beginFill(uint32_t color, double alpha) {
    // Must come first: endFill resets the very fields that are set below. Nothing is created yet,
    // so a fill that is never drawn leaves no child behind.
    endFill();
    _fillAlpha = alpha;
    _fillStyleSet = true;
    _fillColor = color;
}

// Common start of the texture and material fills. The matrix is always set here, identity when
// none is given, so the callers can scale it without a test.
void Graphics::beginStyledFill(const Matrix* uvMatrix) {
    endFill();
    _fillStyleSet = true;
    // White at full alpha, so that the texture or material is not tinted when applyStyle writes
    // this colour to it.
    _fillColor = 0xFFFFFF;
    _fillAlpha = 1.0;
    // The given matrix maps texture space to local space; the fill needs the way back.
    _fillMatrix = uvMatrix ? *uvMatrix : Matrix();
    if (uvMatrix) _fillMatrix->invert();
}

void Graphics::beginTextureFill(textures::TexturePtr texture, const Matrix* uvMatrix) {
    beginStyledFill(uvMatrix);
    _fillTexture = texture;
    if (!texture) throw platform::lang::nullObjectError();
    // Appended after the inverse, this turns texture pixels into the 0 to 1 range: with a texture
    // 256 wide, x = 128 becomes 0.5.
    _fillMatrix->scale(1.0 / texture->width(), 1.0 / texture->height());
}

void Graphics::beginMaterialFill(materials::IMaterialPtr material, const Matrix* uvMatrix) {
    beginStyledFill(uvMatrix);
    _fillMaterial = material;
    if (!material) throw platform::lang::nullObjectError();
    const auto& list = material->textures();
    // A material without a first texture has no size to divide by, so its matrix stays in unscaled
    // units.
    if (!list.empty() && list[0]) _fillMatrix->scale(1.0 / list[0]->width(), 1.0 / list[0]->height());
}

void Graphics::endFill() {
    _fillStyleSet = false;
    _fillColor = 0;
    _fillAlpha = NAN;
    _fillTexture = nullptr;
    _fillMaterial = nullptr;
    _fillMatrix.reset();
    // Fewer than three vertices make no triangle, so such a fill is taken out again. One already
    // removed by clear is no longer a child, and removeChild then does nothing.
    if (_currentFill && _currentFill->numVertices() < 3) {
        // Kept alive until both calls are done.
        graphics::FillPtr fill = std::move(_currentFill);
        fill->dispose();
        _container->removeChild(fill.get());
    }
    _currentFill = nullptr;
}

// The pen keeps its place across a style change, so the next lineTo starts the new stroke where
// the old one ended.
void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
    endStroke();
    _strokeStyleSet = thicknessSet(thickness);
    _strokeThickness = thickness;
    _strokeColor = color;
    _strokeAlpha = alpha;
}

void Graphics::lineTexture(double thickness, textures::TexturePtr texture) {
    endStroke();
    // A null texture turns the stroke off instead of throwing as beginTextureFill does. The test
    // has to precede the move below, which empties the parameter.
    _strokeStyleSet = thicknessSet(thickness) && texture;
    _strokeThickness = thickness;
    _strokeColor = 0xFFFFFF;
    _strokeAlpha = 1.0;
    _strokeTexture = std::move(texture);
}

void Graphics::lineMaterial(double thickness, materials::IMaterialPtr material) {
    endStroke();
    _strokeStyleSet = thicknessSet(thickness) && material;
    _strokeThickness = thickness;
    _strokeColor = 0xFFFFFF;
    _strokeAlpha = 1.0;
    _strokeMaterial = std::move(material);
}

void Graphics::endStroke() {
    _strokeStyleSet = false;
    _strokeThickness = NAN;
    _strokeColor = 0;
    _strokeAlpha = NAN;
    _strokeTexture = nullptr;
    _strokeMaterial = nullptr;
    // Only a stroke already disposed (by clear, or with its container) is this short.
    if (_currentStroke && _currentStroke->numVertices() < 2) _currentStroke->dispose();
    _currentStroke = nullptr;
}

void Graphics::moveTo(double x, double y) {
    // No stroke is created by a move alone. An existing one gets degenerate vertices, which let
    // one stroke hold separate lines without drawing the gap between them.
    if (_strokeStyleSet && _currentStroke) _currentStroke->addDegenerates(x, y);
    if (_fillStyleSet && !mTracingOutline) {
        if (!_currentFill) {
            createFill();
            _currentFill->addVertex(x, y, 0xFFFFFF, 1.0);
        } else {
            _currentFill->addDegenerates(x, y, 0xFFFFFF, 1.0);
        }
    }
    _penPosX = x;
    _penPosY = y;
    // Tells the next lineTo to add the pen position as a starting vertex before its own end point.
    _strokeInterrupted = true;
}

void Graphics::lineTo(double x, double y) {
    // Without a pen the line starts at the origin, as if moveTo(0, 0) had been called.
    if (std::isnan(_penPosX)) moveTo(0, 0);
    if (_strokeStyleSet) {
        if (!_currentStroke) createStroke();
        // The vertex count covers a stroke begun by a style change in mid-path. After moveTo(0,
        // 0), lineTo(10, 0), a new lineStyle and lineTo(10, 10), the flag is false but the new
        // stroke is empty, so it first gets (10, 0).
        if (_strokeInterrupted || _currentStroke->numVertices() == 0) {
            _currentStroke->addVertex(_penPosX, _penPosY, _strokeThickness, 0xFFFFFF, 1.0, 0xFFFFFF, 1.0);
            _strokeInterrupted = false;
        }
        // Vertices are plain white at full alpha; the style's colour and alpha sit on the
        // material, set by applyStyle.
        _currentStroke->addVertex(x, y, _strokeThickness, 0xFFFFFF, 1.0, 0xFFFFFF, 1.0);
    }
    if (_fillStyleSet && !mTracingOutline) {
        if (!_currentFill) createFill();
        _currentFill->addVertex(x, y, 0xFFFFFF, 1.0);
    }
    _penPosX = x;
    _penPosY = y;
}

void Graphics::curveTo(double cx, double cy, double a2x, double a2y, double error) {
    const bool noPen = std::isnan(_penPosX);
    // Taken out while in use, so that a call made from lineTo cannot pull it away.
    std::vector<double> points = std::move(mCurvePoints);
    points.clear();
    // Flattens the curve to x, y pairs, starting at the origin when there is no pen.
    util::CurveUtil::quadraticCurve(noPen ? 0 : _penPosX, noPen ? 0 : _penPosY, cx, cy, a2x, a2y, error,
                                    points);
    traceCurve(points, noPen, a2x, a2y);
    // Hands the vector back so that its capacity serves the next curve.
    mCurvePoints = std::move(points);
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double a2x, double a2y,
                            double error) {
    const bool noPen = std::isnan(_penPosX);
    std::vector<double> points = std::move(mCurvePoints);
    points.clear();
    util::CurveUtil::cubicCurve(noPen ? 0 : _penPosX, noPen ? 0 : _penPosY, c1x, c1y, c2x, c2y, a2x, a2y,
                                error, points);
    traceCurve(points, noPen, a2x, a2y);
    mCurvePoints = std::move(points);
}

void Graphics::traceCurve(const std::vector<double>& points, bool noPen, double endX, double endY) {
    // Without a pen the path begins at the first flattened point.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        if (i == 0 && noPen)
            moveTo(points[i], points[i + 1]);
        else
            lineTo(points[i], points[i + 1]);
    }
    // The pen is set to the exact end point, whatever the last flattened point was, so rounding
    // does not carry over into the next segment.
    _penPosX = endX;
    _penPosY = endY;
}

// Maps a shape's own 0 to 1 texture coordinates to its size and then through the fill matrix. For
// a shape 100 wide and a texture 200 wide, 1 becomes 100 and then 0.5, so the texture keeps its
// scale instead of stretching to the shape.
Matrix Graphics::shapeUVMatrix(double width, double height) const {
    Matrix matrix;
    matrix.scale(width, height);
    if (_fillMatrix) matrix.concat(*_fillMatrix);
    return matrix;
}

// Runs pen calls that feed only the stroke. The filled shape is already its own child, so its
// outline must not add vertices to a path fill in progress; that fill is put back afterwards, also
// when the trace throws. The pen stays where the outline ended.
template <typename Trace> void Graphics::traceOutline(Trace trace) {
    graphics::FillPtr setAside = std::move(_currentFill);
    _currentFill = nullptr;
    mTracingOutline = true;
    platform::lang::ScopeGuard restore([&] {
        mTracingOutline = false;
        _currentFill = std::move(setAside);
    });
    trace();
}

void Graphics::addToContainer(const graphics::GraphicPtr& graphic) {
    _container->addChild(graphic);
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x, y, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    const double halfWidth = width * 0.5, halfHeight = height * 0.5;
    // At most this many sides: a 16-bit index buffer holds the ring of a filled ellipse.
    constexpr double MAX_SIDES = 10000;
    // The side count grows with size: a circle of radius 50 gives 100 * pi * 0.25 = 78.5, so 78
    // sides, while radius 3 gives 4 and is raised to 6.
    const double sides = (halfWidth + halfHeight) * std::numbers::pi * 0.25;
    // NaN and out-of-range values are dealt with before the cast, since converting them to int is
    // undefined.
    int numSides = std::isnan(sides) ? 0 : static_cast<int>(std::clamp(sides, -MAX_SIDES, MAX_SIDES));
    if (numSides < 6) numSides = 6;

    if (_fillStyleSet) {
        auto ngon = std::make_shared<graphics::NGon>(halfWidth, numSides, 0, 0, 360);
        ngon->setX(x);
        ngon->setY(y);
        // The polygon is a circle of half the width, squashed to the height: 100 by 50 gives
        // radius 50 and a y scale of 0.5.
        ngon->setScaleY(height / width);
        applyFillStyleToGraphic(*ngon);
        const Matrix uv = shapeUVMatrix(width, height);
        // Replaces the plain fill matrix that applyFillStyleToGraphic has just set, so it must
        // follow that call.
        ngon->setUVMatrix(&uv);
        ngon->setPrecisionHitTest(_precisionHitTest);
        ngon->setPrecisionHitTestDistance(_precisionHitTestDistance);
        addToContainer(ngon);
    }
    if (_strokeStyleSet) {
        traceOutline([&] {
            const double angle = 2 * std::numbers::pi / numSides;
            const double s = std::sin(angle), c = std::cos(angle);
            double k = 1, m = 0;
            // k and m are the cosine and sine of the current angle, turned one step per pass by
            // the angle sum formulas instead of new sin and cos calls. The walk starts at the top,
            // and the extra pass at i == numSides returns there to close the outline.
            for (int i = 0; i <= numSides; ++i) {
                const double px = x + m * halfWidth, py = y - halfHeight * k;
                if (i == 0)
                    moveTo(px, py);
                else
                    lineTo(px, py);
                // Held apart because the next line still needs the old k.
                const double nk = c * k - s * m;
                m = s * k + c * m;
                k = nk;
            }
        });
    }
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (_fillStyleSet) {
        auto plane = std::make_shared<graphics::Plane>(width, height, 2, 2);
        applyFillStyleToGraphic(*plane);
        const Matrix uv = shapeUVMatrix(width, height);
        plane->setUVMatrix(&uv);
        plane->setX(x);
        plane->setY(y);
        addToContainer(plane);
    }
    if (_strokeStyleSet) {
        traceOutline([&] {
            moveTo(x, y);
            lineTo(x + width, y);
            lineTo(x + width, y + height);
            lineTo(x, y + height);
            lineTo(x, y);
        });
    }
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double radius) {
    drawRoundRectComplex(x, y, width, height, radius, radius, radius, radius);
}

void Graphics::drawRoundRectComplex(double x, double y, double width, double height, double topLeftRadius,
                                    double topRightRadius, double bottomLeftRadius,
                                    double bottomRightRadius) {
    if (!_fillStyleSet && !_strokeStyleSet) return;
    // One shape serves both purposes: it is added as the fill and also supplies the outline
    // points, which are relative to its corner and therefore shifted by x and y below.
    auto shape = std::make_shared<graphics::RoundedRectangle>(width, height, topLeftRadius, topRightRadius,
                                                              bottomLeftRadius, bottomRightRadius);
    if (_fillStyleSet) {
        applyFillStyleToGraphic(*shape);
        const Matrix uv = shapeUVMatrix(width, height);
        shape->setUVMatrix(&uv);
        shape->setX(x);
        shape->setY(y);
        addToContainer(shape);
    }
    if (_strokeStyleSet) {
        traceOutline([&] {
            const std::vector<double>& points = shape->getStrokePoints();
            for (size_t i = 0; i + 1 < points.size(); i += 2) {
                if (i == 0)
                    moveTo(x + points[i], y + points[i + 1]);
                else
                    lineTo(x + points[i], y + points[i + 1]);
            }
        });
    }
    // Made only for its outline: let go of its context registration and material now.
    if (!_fillStyleSet) shape->dispose();
}

// Reaches the current fill and stroke and those created later; graphics already ended keep the
// setting they had.
void Graphics::setPrecisionHitTest(bool value) {
    _precisionHitTest = value;
    if (_currentFill) _currentFill->setPrecisionHitTest(value);
    if (_currentStroke) _currentStroke->setPrecisionHitTest(value);
}

void Graphics::setPrecisionHitTestDistance(double value) {
    _precisionHitTestDistance = value;
    if (_currentFill) _currentFill->setPrecisionHitTestDistance(value);
    if (_currentStroke) _currentStroke->setPrecisionHitTestDistance(value);
}

graphics::StrokePtr Graphics::getStrokeInstance() {
    return std::make_shared<graphics::Stroke>();
}

graphics::FillPtr Graphics::getFillInstance() {
    return std::make_shared<graphics::Fill>();
}

// Called by lineTo when a stroke style is set but no stroke exists. The stroke is styled before it
// is added, because addChild sends events whose listeners may look at it.
void Graphics::createStroke() {
    if (_currentStroke)
        throw platform::lang::Error("Current stroke should be disposed via endStroke() first.");
    _currentStroke = getStrokeInstance();
    _currentStroke->setPrecisionHitTest(_precisionHitTest);
    _currentStroke->setPrecisionHitTestDistance(_precisionHitTestDistance);
    applyStrokeStyleToGraphic(*_currentStroke);
    addToContainer(_currentStroke);
}

void Graphics::createFill() {
    if (_currentFill) throw platform::lang::Error("Current fill should be disposed via endFill() first.");
    _currentFill = getFillInstance();
    if (_fillMatrix) _currentFill->setUVMatrix(&*_fillMatrix);
    _currentFill->setPrecisionHitTest(_precisionHitTest);
    _currentFill->setPrecisionHitTestDistance(_precisionHitTestDistance);
    applyFillStyleToGraphic(*_currentFill);
    addToContainer(_currentFill);
}

void Graphics::applyStrokeStyleToGraphic(Graphic& graphic) {
    applyStyle(graphic, _strokeMaterial, _strokeTexture, _strokeColor, _strokeAlpha);
}

void Graphics::applyFillStyleToGraphic(Graphic& graphic) {
    applyStyle(graphic, _fillMaterial, _fillTexture, _fillColor, _fillAlpha,
               _fillMatrix ? &*_fillMatrix : nullptr);
}

// A material in the style wins over a texture, and a texture is put into the material the graphic
// already has. With neither, that material only takes the colour and alpha.
void Graphics::applyStyle(Graphic& graphic, const materials::IMaterialPtr& styleMaterial,
                          const textures::TexturePtr& texture, uint32_t color, double alpha,
                          const Matrix* uvMatrix) {
    if (styleMaterial) {
        graphic.setMaterial(styleMaterial);
    } else if (texture && graphic.material()) {
        materials::IMaterialPtr material = graphic.material();
        material->setFragmentShader(textureFragmentShader());
        setFirstTexture(*material, texture);
        // Set again so that the shape sees the texture: a stroke measures its
        // texture coordinates along the line in widths of it.
        graphic.setMaterial(material);
    }
    if (uvMatrix) graphic.setUVMatrix(uvMatrix);
    // Read again here because setMaterial above may have changed it; a graphic without a material
    // is left uncoloured.
    if (const auto& material = graphic.material()) {
        material->setColor(color);
        material->setAlpha(alpha);
    }
}

} // namespace scene::display
