/*
 * Keeps the two blur widths and the pass count within the limits of FilterValues and hands the
 * drawing to BoxBlur. A caller first takes the area from generateRect(), prepares an image that
 * large, then calls applyTo(), which overwrites it.
 */
#include "platform/filters/BlurFilter.h"

#include "platform/filters/BoxBlur.h"
#include "platform/filters/FilterValues.h"
#include "platform/lang/ClassInfo.h"

namespace platform::filters {

void BlurFilter::applyTo(const FilterImage& image) const {
    BoxBlur::blurImage(image, mBlurX, mBlurY, mQuality);
}

BlurFilter::BlurFilter(double blurX, double blurY, int quality) {
    setBlurX(blurX);
    setBlurY(blurY);
    setQuality(quality);
}

lang::ClassInfo& BlurFilter::staticClassInfo() {
    static lang::ClassInfo info("platform.filters::BlurFilter", &BitmapFilter::staticClassInfo());
    return info;
}

void BlurFilter::registerClass() {
    auto& info = staticClassInfo();
    using F = BlurFilter;
    info.property<F>("blurX", &F::blurX, &F::setBlurX)
        .property<F>("blurY", &F::blurY, &F::setBlurY)
        .property<F>("quality", &F::quality, &F::setQuality)
        .setFactory([] { return std::make_shared<F>(); });
}

void BlurFilter::setBlurX(double v) {
    mBlurX = FilterValues::strength(v);
}
void BlurFilter::setBlurY(double v) {
    mBlurY = FilterValues::strength(v);
}
void BlurFilter::setQuality(int v) {
    mQuality = FilterValues::quality(v);
}

// Each axis grows by its own blur: stored blurs of 4 and 10 at quality 3 give 6 and 15. Quality 0
// leaves the area as it is, matching BoxBlur, which then draws nothing.
geom::Rectangle BlurFilter::generateRect(const geom::Rectangle& source) const {
    geom::Rectangle r = source;
    r.inflate(blurSpread(mBlurX, mQuality), blurSpread(mBlurY, mQuality));
    return r;
}

} // namespace platform::filters
