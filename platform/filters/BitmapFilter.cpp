/*
 * Gives the filters their base class description, a by-name clone() that ends in the concrete
 * filter's own, and the margin a blur needs.
 */
#include "platform/filters/BitmapFilter.h"

#include "platform/lang/ClassInfo.h"

#include <cmath>

namespace platform::filters {

lang::ClassInfo& BitmapFilter::staticClassInfo() {
    static lang::ClassInfo info("platform.filters::BitmapFilter", &NativeObject::staticClassInfo());
    return info;
}

void BitmapFilter::registerClass() {
    auto& info = staticClassInfo();
    info.addMethod("clone", [](lang::NativeObject& o, std::span<const lang::Value>) {
        return lang::Value(static_cast<BitmapFilter&>(o).clone());
    });
}

// The negated test also turns a NaN blur into 0. Blur 5 at quality 1 gives 2.5, rounded up to 3.
double BitmapFilter::blurSpread(double blur, int quality) {
    if (!(blur > 1) || quality <= 0) return 0;
    return std::ceil(blur * quality / 2);
}

} // namespace platform::filters
