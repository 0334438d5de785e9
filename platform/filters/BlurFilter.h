#pragma once

#include "platform/filters/BitmapFilter.h"

namespace platform::filters {

// The runtime's blur: strengths 0..255 a direction, quality 0..15 passes.
class BlurFilter : public BitmapFilter {
  public:
    explicit BlurFilter(double blurX = 4, double blurY = 4, int quality = 1);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    double blurX() const { return mBlurX; }
    void setBlurX(double v);
    double blurY() const { return mBlurY; }
    void setBlurY(double v);
    int quality() const { return mQuality; }
    void setQuality(int v);

    BitmapFilterPtr clone() const override { return std::make_shared<BlurFilter>(*this); }
    geom::Rectangle generateRect(const geom::Rectangle& source) const override;
    void applyTo(const FilterImage& image) const override;

  private:
    double mBlurX = 4;
    double mBlurY = 4;
    int mQuality = 1;
};

} // namespace platform::filters
