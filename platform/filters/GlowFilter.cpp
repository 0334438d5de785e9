#include "platform/filters/GlowFilter.h"

namespace platform::filters {

lang::ClassInfo& GlowFilter::staticClassInfo() {
    static lang::ClassInfo info("platform.filters::GlowFilter", &BitmapFilter::staticClassInfo());
    static const bool filled = [] {
        addProperties<GlowFilter>(info);
        info.setFactory([] { return std::make_shared<GlowFilter>(); });
        return true;
    }();
    (void)filled;
    return info;
}

} // namespace platform::filters
