#include "platform/filters/BitmapFilter.h"

#include "platform/lang/ClassInfo.h"

#include <cmath>

namespace platform::filters {

lang::ClassInfo& BitmapFilter::staticClassInfo() {
    static lang::ClassInfo info("platform.filters::BitmapFilter", &NativeObject::staticClassInfo());
    static const bool filled = [] {
        info.addMethod("clone", [](lang::NativeObject& o, std::span<const lang::Value>) {
            return lang::Value(static_cast<BitmapFilter&>(o).clone());
        });
        return true;
    }();
    (void)filled;
    return info;
}

double BitmapFilter::blurSpread(double blur, int quality) {
    if (!(blur > 1) || quality <= 0) return 0;
    return std::ceil(blur * quality / 2);
}

} // namespace platform::filters
