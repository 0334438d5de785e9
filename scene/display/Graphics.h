#pragma once

#include "platform/geom/Matrix.h"
#include "scene/display/Forward.h"
#include "scene/display/graphics/Forward.h"
#include "scene/display/materials/Forward.h"
#include "scene/display/shaders/Forward.h"
#include "scene/textures/Forward.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace scene::display {

// A pen-and-path drawing interface bound to a container. Its calls draw no
// pixels: they add vector shapes to the container and feed them points. While a
// line style is set, the path goes into one current stroke; while a fill style
// is set, into one current fill; pen moves split them into pieces without
// making new shapes, so each run of a style costs one draw call. Curves are
// flattened into lines. The shape calls add a ready-made filled shape and trace
// its outline through the path calls.
//
// Colours and alphas of a style reach the screen through the shape's material;
// the mesh itself is always white and opaque. A material given as a style is
// used itself, not copied, and gets the style's colour (white) and alpha (1).
//
// The container must outlive this object (a Shape owns its Graphics).
class Graphics {
  public:
    static constexpr double BEZIER_ERROR = 0.75;

    explicit Graphics(DisplayObjectContainer* displayObjectContainer);
    virtual ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Disposes and removes every child of the container (also ones made
    // elsewhere), forgets the pen, the styles and the current shapes; the
    // precision settings stay.
    virtual void clear();

    // Each begin ends the current fill first.
    virtual void beginFill(uint32_t color, double alpha = 1.0);
    // `uvMatrix` maps texture space to local space. A null texture is a TypeError
    // (null object), raised after the style is recorded.
    virtual void beginTextureFill(textures::TexturePtr texture,
                                  const platform::geom::Matrix* uvMatrix = nullptr);
    virtual void beginMaterialFill(materials::IMaterialPtr material,
                                   const platform::geom::Matrix* uvMatrix = nullptr);
    // A fill of fewer than three points is disposed and removed.
    virtual void endFill();
    // Each line style ends the current stroke first. No line is drawn until a
    // style with a thickness above 0 (and a texture or material where asked) is set.
    virtual void lineStyle(double thickness = NAN, uint32_t color = 0, double alpha = 1.0);
    virtual void lineTexture(double thickness = NAN, textures::TexturePtr texture = nullptr);
    virtual void lineMaterial(double thickness = NAN, materials::IMaterialPtr material = nullptr);

    virtual void moveTo(double x, double y);
    // Without a pen position the line starts at (0, 0).
    virtual void lineTo(double x, double y);
    // `error` is the flattening tolerance in local units.
    virtual void curveTo(double cx, double cy, double a2x, double a2y, double error = BEZIER_ERROR);
    virtual void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double a2x, double a2y,
                              double error = BEZIER_ERROR);

    // Centre and radius; at least 6 sides.
    virtual void drawCircle(double x, double y, double radius);
    // Centre and full diameters.
    virtual void drawEllipse(double x, double y, double width, double height);
    // Top-left corner and size.
    virtual void drawRect(double x, double y, double width, double height);
    virtual void drawRoundRect(double x, double y, double width, double height, double radius);
    virtual void drawRoundRectComplex(double x, double y, double width, double height, double topLeftRadius,
                                      double topRightRadius, double bottomLeftRadius,
                                      double bottomRightRadius);

    bool precisionHitTest() const { return _precisionHitTest; }
    // Reaches the current stroke and fill and the shapes made later.
    virtual void setPrecisionHitTest(bool value);
    double precisionHitTestDistance() const { return _precisionHitTestDistance; }
    virtual void setPrecisionHitTestDistance(double value);

    // The one texture fragment shader of every textured shape made here, so
    // that they share a GPU program.
    static const shaders::IShaderPtr& textureFragmentShader();

  protected:
    virtual void endStroke();
    virtual graphics::StrokePtr getStrokeInstance();
    virtual graphics::FillPtr getFillInstance();
    // Error when a current one exists.
    virtual void createStroke();
    virtual void createFill();
    virtual void applyStrokeStyleToGraphic(graphics::Graphic& graphic);
    virtual void applyFillStyleToGraphic(graphics::Graphic& graphic);

    DisplayObjectContainer* _container;
    double _penPosX = NAN;
    double _penPosY = NAN;
    graphics::FillPtr _currentFill;
    bool _fillStyleSet = false;
    uint32_t _fillColor = 0;
    double _fillAlpha = NAN;
    textures::TexturePtr _fillTexture;
    materials::IMaterialPtr _fillMaterial;
    std::optional<platform::geom::Matrix> _fillMatrix;
    graphics::StrokePtr _currentStroke;
    bool _strokeStyleSet = false;
    double _strokeThickness = NAN;
    uint32_t _strokeColor = 0;
    double _strokeAlpha = NAN;
    textures::TexturePtr _strokeTexture;
    materials::IMaterialPtr _strokeMaterial;
    bool _strokeInterrupted = false;
    bool _precisionHitTest = false;
    double _precisionHitTestDistance = 0.0;

  private:
    // The style part shared by texture and material fills.
    void beginStyledFill(const platform::geom::Matrix* uvMatrix);
    // Moves to or draws through the flattened points; the pen ends at the anchor.
    void traceCurve(const std::vector<double>& points, bool noPen, double endX, double endY);
    void applyStyle(graphics::Graphic& graphic, const materials::IMaterialPtr& styleMaterial,
                    const textures::TexturePtr& texture, uint32_t color, double alpha,
                    const platform::geom::Matrix* uvMatrix = nullptr);
    // A scale (width, height) followed by the fill matrix.
    platform::geom::Matrix shapeUVMatrix(double width, double height) const;
    // Traces a shape's outline as a stroke only: the fill is set aside so that
    // the outline neither extends it nor starts another one.
    template <typename Trace> void traceOutline(Trace trace);
    void addToContainer(const graphics::GraphicPtr& graphic);

    bool mTracingOutline = false;
    // Reused by the curves, so that redrawing a path allocates nothing for them.
    std::vector<double> mCurvePoints;
};

} // namespace scene::display
