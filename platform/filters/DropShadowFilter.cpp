/*
 * Turns the shadow's distance and angle into a displacement, and that displacement into the area
 * the filtered object needs. The by-name table takes the shared blur settings first, then the
 * three of the shadow's own.
 */
#include "platform/filters/DropShadowFilter.h"

#include <cmath>
#include <numbers>

namespace platform::filters {

lang::ClassInfo& DropShadowFilter::staticClassInfo() {
    static lang::ClassInfo info("platform.filters::DropShadowFilter", &BitmapFilter::staticClassInfo());
    return info;
}

void DropShadowFilter::offset(double& dx, double& dy) const {
    // The default distance 4 at 45 degrees gives about (2.83, 2.83), right and down.
    double radians = mAngle / 180 * std::numbers::pi;
    dx = std::cos(radians) * mDistance;
    dy = std::sin(radians) * mDistance;
}

void DropShadowFilter::registerClass() {
    auto& info = staticClassInfo();
    using F = DropShadowFilter;
    addProperties<F>(info);
    info.property<F>("distance", &F::distance, &F::setDistance)
        .property<F>("angle", &F::angle, &F::setAngle)
        .property<F>("hideObject", &F::hideObject, &F::setHideObject)
        .setFactory([] { return std::make_shared<F>(); });
}

geom::Rectangle DropShadowFilter::generateRect(const geom::Rectangle& source) const {
    if (inner()) return source;
    double dx = 0, dy = 0;
    offset(dx, dy);
    geom::Rectangle shadow = source;
    shadow.offset(dx, dy);
    // The source stays in the union, so a distant shadow cannot push the object out of the result.
    return source.unionWith(spread(shadow));
}

} // namespace platform::filters
