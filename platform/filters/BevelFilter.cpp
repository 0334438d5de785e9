/*
 * Holds the settings of a bevel and works out how much room the effect needs. The constructor, the
 * setters and the by-name table lead to the same members, with alphas, blurs, strength and quality
 * passing through FilterValues on the way. generateRect() then combines the stored distance, blurs
 * and quality with the inherited blurSpread().
 */
#include "platform/filters/BevelFilter.h"

#include "platform/filters/FilterValues.h"
#include "platform/lang/ClassInfo.h"

#include <cmath>

namespace platform::filters {

// Distance, angle, type and knockout are stored as given; the rest goes through the setters, so a
// new filter obeys the same limits as one changed later.
BevelFilter::BevelFilter(double distance, double angle, uint32_t highlightColor, double highlightAlpha,
                         uint32_t shadowColor, double shadowAlpha, double blurX, double blurY,
                         double strength, int quality, std::string type, bool knockout)
    : mDistance(distance), mAngle(angle), mType(std::move(type)), mKnockout(knockout) {
    setHighlightColor(highlightColor);
    setHighlightAlpha(highlightAlpha);
    setShadowColor(shadowColor);
    setShadowAlpha(shadowAlpha);
    setBlurX(blurX);
    setBlurY(blurY);
    setStrength(strength);
    setQuality(quality);
}

lang::ClassInfo& BevelFilter::staticClassInfo() {
    static lang::ClassInfo info("platform.filters::BevelFilter", &BitmapFilter::staticClassInfo());
    return info;
}

void BevelFilter::registerClass() {
    auto& info = staticClassInfo();
    using F = BevelFilter;
    info.property<F>("distance", &F::distance, &F::setDistance)
        .property<F>("angle", &F::angle, &F::setAngle)
        .property<F>("highlightColor", &F::highlightColor, &F::setHighlightColor)
        .property<F>("highlightAlpha", &F::highlightAlpha, &F::setHighlightAlpha)
        .property<F>("shadowColor", &F::shadowColor, &F::setShadowColor)
        .property<F>("shadowAlpha", &F::shadowAlpha, &F::setShadowAlpha)
        .property<F>("blurX", &F::blurX, &F::setBlurX)
        .property<F>("blurY", &F::blurY, &F::setBlurY)
        .property<F>("strength", &F::strength, &F::setStrength)
        .property<F>("quality", &F::quality, &F::setQuality)
        .property<F>("type", &F::type, &F::setType)
        .property<F>("knockout", &F::knockout, &F::setKnockout)
        .setFactory([] { return std::make_shared<F>(); });
}

void BevelFilter::setHighlightAlpha(double v) {
    mHighlightAlpha = FilterValues::alpha(v);
}
void BevelFilter::setShadowAlpha(double v) {
    mShadowAlpha = FilterValues::alpha(v);
}
// The blurs share FilterValues::strength() with the strength setting, so a change to that rule
// moves all three.
void BevelFilter::setBlurX(double v) {
    mBlurX = FilterValues::strength(v);
}
void BevelFilter::setBlurY(double v) {
    mBlurY = FilterValues::strength(v);
}
void BevelFilter::setStrength(double v) {
    mStrength = FilterValues::strength(v);
}
void BevelFilter::setQuality(int v) {
    mQuality = FilterValues::quality(v);
}

// Any type other than "inner" grows the area. The whole distance counts on both axes whatever the
// angle, so turning the angle needs no larger area; a distance that is not finite counts as 0.
// Distance 4 with stored blurs of 4 at quality 1 gives 4 + 2 = 6 on each axis.
geom::Rectangle BevelFilter::generateRect(const geom::Rectangle& source) const {
    if (mType == "inner") return source;
    double reach = std::isfinite(mDistance) ? std::ceil(std::fabs(mDistance)) : 0;
    geom::Rectangle r = source;
    r.inflate(reach + blurSpread(mBlurX, mQuality), reach + blurSpread(mBlurY, mQuality));
    return r;
}

} // namespace platform::filters
