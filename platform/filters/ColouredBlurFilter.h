#pragma once

#include "platform/filters/BitmapFilter.h"
#include "platform/lang/ClassInfo.h"

#include <cstdint>

namespace platform::filters {

// The settings that the glow and the drop shadow share: a blurred copy of the
// object's alpha in one colour, inside or outside the object.
class ColouredBlurFilter : public BitmapFilter {
  public:
    uint32_t color() const { return mColor; }
    void setColor(uint32_t v) { mColor = v & 0xFFFFFF; }
    double alpha() const { return mAlpha; }
    void setAlpha(double v);
    double blurX() const { return mBlurX; }
    void setBlurX(double v);
    double blurY() const { return mBlurY; }
    void setBlurY(double v);
    double strength() const { return mStrength; }
    void setStrength(double v);
    int quality() const { return mQuality; }
    void setQuality(int v);
    bool inner() const { return mInner; }
    void setInner(bool v) { mInner = v; }
    bool knockout() const { return mKnockout; }
    void setKnockout(bool v) { mKnockout = v; }

    // The blurred copy of the alpha in the filter's colour, joined with the
    // object as inner, knockout and (for a shadow) hideObject say.
    void applyTo(const FilterImage& image) const override;

  protected:
    // Where the blurred copy lies from the object, and whether the object
    // itself is left out of the result; none and no for a glow.
    virtual void offset(double& dx, double& dy) const {
        dx = 0;
        dy = 0;
    }
    virtual bool hidesObject() const { return false; }

    ColouredBlurFilter(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality,
                       bool inner, bool knockout);

    // The blur's spread around `r` (nothing for an inner effect).
    geom::Rectangle spread(const geom::Rectangle& r) const;

    template <typename F> static void addProperties(lang::ClassInfo& info) {
        info.property<F>("color", &F::color, &F::setColor)
            .template property<F>("alpha", &F::alpha, &F::setAlpha)
            .template property<F>("blurX", &F::blurX, &F::setBlurX)
            .template property<F>("blurY", &F::blurY, &F::setBlurY)
            .template property<F>("strength", &F::strength, &F::setStrength)
            .template property<F>("quality", &F::quality, &F::setQuality)
            .template property<F>("inner", &F::inner, &F::setInner)
            .template property<F>("knockout", &F::knockout, &F::setKnockout);
    }

  private:
    uint32_t mColor = 0;
    double mAlpha = 1;
    double mBlurX = 0;
    double mBlurY = 0;
    double mStrength = 1;
    int mQuality = 1;
    bool mInner = false;
    bool mKnockout = false;
};

} // namespace platform::filters
