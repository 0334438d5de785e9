#pragma once

#include "platform/filters/BitmapFilter.h"

#include <cstdint>
#include <string>

namespace platform::filters {

// The runtime's bevel: a highlight and a shadow, `distance` pixels apart along
// `angle` (degrees), blurred; `type` is "inner", "outer" or "full".
class BevelFilter : public BitmapFilter {
  public:
    explicit BevelFilter(double distance = 4, double angle = 45, uint32_t highlightColor = 0xFFFFFF,
                         double highlightAlpha = 1, uint32_t shadowColor = 0, double shadowAlpha = 1,
                         double blurX = 4, double blurY = 4, double strength = 1, int quality = 1,
                         std::string type = "inner", bool knockout = false);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    double distance() const { return mDistance; }
    void setDistance(double v) { mDistance = v; }
    double angle() const { return mAngle; }
    void setAngle(double v) { mAngle = v; }
    uint32_t highlightColor() const { return mHighlightColor; }
    void setHighlightColor(uint32_t v) { mHighlightColor = v & 0xFFFFFF; }
    double highlightAlpha() const { return mHighlightAlpha; }
    void setHighlightAlpha(double v);
    uint32_t shadowColor() const { return mShadowColor; }
    void setShadowColor(uint32_t v) { mShadowColor = v & 0xFFFFFF; }
    double shadowAlpha() const { return mShadowAlpha; }
    void setShadowAlpha(double v);
    double blurX() const { return mBlurX; }
    void setBlurX(double v);
    double blurY() const { return mBlurY; }
    void setBlurY(double v);
    double strength() const { return mStrength; }
    void setStrength(double v);
    int quality() const { return mQuality; }
    void setQuality(int v);
    const std::string& type() const { return mType; }
    void setType(std::string v) { mType = std::move(v); }
    bool knockout() const { return mKnockout; }
    void setKnockout(bool v) { mKnockout = v; }

    BitmapFilterPtr clone() const override { return std::make_shared<BevelFilter>(*this); }
    // An inner bevel stays inside; the others reach out by the distance and the blur.
    geom::Rectangle generateRect(const geom::Rectangle& source) const override;

  private:
    double mDistance;
    double mAngle;
    uint32_t mHighlightColor = 0;
    double mHighlightAlpha = 1;
    uint32_t mShadowColor = 0;
    double mShadowAlpha = 1;
    double mBlurX = 0;
    double mBlurY = 0;
    double mStrength = 1;
    int mQuality = 1;
    std::string mType;
    bool mKnockout;
};

} // namespace platform::filters
