/*
 * Hands the descriptions of the base filter and five concrete filters to the one shared registry.
 */
#include "platform/filters/FilterClasses.h"

#include "platform/filters/BevelFilter.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"
#include "platform/lang/ClassRegistry.h"

namespace platform::filters {

void registerFilterClasses() {
    auto& registry = lang::ClassRegistry::instance();
    // The glow's and the shadow's descriptions are function-local statics, built on first use, so
    // their addresses stay valid after the loop.
    for (const lang::ClassInfo* info :
         {&BitmapFilter::staticClassInfo(), &BlurFilter::staticClassInfo(), &GlowFilter::staticClassInfo(),
          &DropShadowFilter::staticClassInfo(), &ColorMatrixFilter::staticClassInfo(),
          &BevelFilter::staticClassInfo()})
        registry.add(*info);
}

} // namespace platform::filters
