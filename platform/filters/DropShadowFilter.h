#pragma once

#include "platform/filters/ColouredBlurFilter.h"

namespace platform::filters {

// The runtime's drop shadow: the glow moved by `distance` pixels in the
// direction `angle` (degrees, clockwise from the x axis, y pointing down).
class DropShadowFilter : public ColouredBlurFilter {
  public:
    explicit DropShadowFilter(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1,
                              double blurX = 4, double blurY = 4, double strength = 1, int quality = 1,
                              bool inner = false, bool knockout = false, bool hideObject = false)
        : ColouredBlurFilter(color, alpha, blurX, blurY, strength, quality, inner, knockout),
          mDistance(distance), mAngle(angle), mHideObject(hideObject) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    double distance() const { return mDistance; }
    void setDistance(double v) { mDistance = v; }
    double angle() const { return mAngle; }
    void setAngle(double v) { mAngle = v; }
    bool hideObject() const { return mHideObject; }
    void setHideObject(bool v) { mHideObject = v; }

    BitmapFilterPtr clone() const override { return std::make_shared<DropShadowFilter>(*this); }
    // The object's area joined with its shadow's (an inner shadow stays inside).
    geom::Rectangle generateRect(const geom::Rectangle& source) const override;

  protected:
    void offset(double& dx, double& dy) const override;
    bool hidesObject() const override { return mHideObject; }

  private:
    double mDistance;
    double mAngle;
    bool mHideObject;
};

} // namespace platform::filters
