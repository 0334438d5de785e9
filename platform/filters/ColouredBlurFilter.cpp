#include "platform/filters/ColouredBlurFilter.h"

#include "platform/filters/FilterValues.h"

namespace platform::filters {

ColouredBlurFilter::ColouredBlurFilter(uint32_t color, double alpha, double blurX, double blurY,
                                       double strength, int quality, bool inner, bool knockout)
    : mInner(inner), mKnockout(knockout) {
    setColor(color);
    setAlpha(alpha);
    setBlurX(blurX);
    setBlurY(blurY);
    setStrength(strength);
    setQuality(quality);
}

void ColouredBlurFilter::setAlpha(double v) {
    mAlpha = FilterValues::alpha(v);
}
void ColouredBlurFilter::setBlurX(double v) {
    mBlurX = FilterValues::strength(v);
}
void ColouredBlurFilter::setBlurY(double v) {
    mBlurY = FilterValues::strength(v);
}
void ColouredBlurFilter::setStrength(double v) {
    mStrength = FilterValues::strength(v);
}
void ColouredBlurFilter::setQuality(int v) {
    mQuality = FilterValues::quality(v);
}

geom::Rectangle ColouredBlurFilter::spread(const geom::Rectangle& r) const {
    geom::Rectangle out = r;
    if (!mInner) out.inflate(blurSpread(mBlurX, mQuality), blurSpread(mBlurY, mQuality));
    return out;
}

} // namespace platform::filters
