#pragma once

#include "scene/display/graphics/Graphic.h"

namespace scene::display::graphics {

// A regular polygon standing for a circle, and with an inner radius or angles
// a ring, a pie slice or a ring segment. Angles are degrees from the top,
// clockwise on screen; the larger radius is the outer one. The centre is the
// local origin and the bounds always cover the full circle. Texture
// coordinates are the positions (the centre of a slice has 0.5, 0.5), through
// the uv matrix when one is set.
class NGon : public Graphic {
  public:
    static constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;

    explicit NGon(double radius = 100, int numSides = 10, double innerRadius = 0, double startAngle = 0,
                  double endAngle = 360);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    double endAngle() const { return _endAngle; }
    void setEndAngle(double value);
    double startAngle() const { return _startAngle; }
    void setStartAngle(double value);
    // Below 0 stores 0.
    double radius() const { return _radius; }
    void setRadius(double value);
    double innerRadius() const { return _innerRadius; }
    void setInnerRadius(double value);
    // Below 3 stores 3.
    int numSides() const { return _numSides; }
    void setNumSides(int value);

    // A full circle of more than 20 sides is tested as a circle; other shapes
    // triangle by triangle.
    bool shapeHitTestLocalInternal(double localX, double localY) override;

  protected:
    void buildGeometry() override;

  private:
    void updateBounds();
    static void buildSimpleNGon(double radius, int numSides, std::vector<double>& vertices,
                                std::vector<uint32_t>& indices);
    static void buildHoop(double innerRadius, double radius, int numSides, std::vector<double>& vertices,
                          std::vector<uint32_t>& indices);
    static void buildFan(double radius, double startAngle, double endAngle, int numSides,
                         std::vector<double>& vertices, std::vector<uint32_t>& indices);
    static void buildArc(double innerRadius, double radius, double startAngle, double endAngle, int numSides,
                         std::vector<double>& vertices, std::vector<uint32_t>& indices);

    double _radius = 0;
    double _innerRadius = 0;
    double _startAngle = 0;
    double _endAngle = 0;
    int _numSides = 3;
};

} // namespace scene::display::graphics
