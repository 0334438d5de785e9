#pragma once

#include "scene/display/graphics/Graphic.h"

namespace scene::display::graphics {

// A rectangle from (0, 0) to (width, height) with its own radius at each
// corner (clamped to half the shorter side), each corner a fan of r / 4 points
// (at least one). It also gives its outline as points for a stroke around it.
// Width and height change the geometry, not the scale; u and v run from 0 to 1.
class RoundedRectangle : public Graphic {
  public:
    explicit RoundedRectangle(double width = 100, double height = 100, double topLeftRadius = 10,
                              double topRightRadius = 10, double bottomLeftRadius = 10,
                              double bottomRightRadius = 10);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // Sizes and radii below 0 store 0. Reading the width goes through the bounds.
    void setWidth(double value) override;
    double height() const override { return _height; }
    void setHeight(double value) override;
    double cornerRadius() const { return _topLeftRadius; }
    void setCornerRadius(double value);
    double topLeftRadius() const { return _topLeftRadius; }
    void setTopLeftRadius(double value);
    double topRightRadius() const { return _topRightRadius; }
    void setTopRightRadius(double value);
    double bottomLeftRadius() const { return _bottomLeftRadius; }
    void setBottomLeftRadius(double value);
    double bottomRightRadius() const { return _bottomRightRadius; }
    void setBottomRightRadius(double value);

    // The outline, x and y in turn, clockwise from the top of the left edge and
    // back to it; valid until the next change.
    const std::vector<double>& getStrokePoints();

  protected:
    void buildGeometry() override;

  private:
    static double notNegative(double value) { return value < 0 ? 0 : value; }

    double _width = 0;
    double _height = 0;
    double _topLeftRadius = 0;
    double _topRightRadius = 0;
    double _bottomLeftRadius = 0;
    double _bottomRightRadius = 0;
    std::vector<double> strokePoints;
};

} // namespace scene::display::graphics
