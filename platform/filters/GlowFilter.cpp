/*
 * Describes the glow for use by name: the shared blur settings are all its properties, and its
 * factory relies on the constructor's defaults.
 */
#include "platform/filters/GlowFilter.h"

namespace platform::filters {

lang::ClassInfo& GlowFilter::staticClassInfo() {
    static lang::ClassInfo info("platform.filters::GlowFilter", &BitmapFilter::staticClassInfo());
    return info;
}

void GlowFilter::registerClass() {
    auto& info = staticClassInfo();
    addProperties<GlowFilter>(info);
    info.setFactory([] { return std::make_shared<GlowFilter>(); });
}

} // namespace platform::filters
