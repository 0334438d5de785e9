#include "scene/filters/FragmentFilter.h"

#include "platform/lang/ClassInfo.h"

namespace scene::filters {

FragmentFilter::~FragmentFilter() = default;

platform::lang::ClassInfo& FragmentFilter::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.filters::FragmentFilter", &NativeObject::staticClassInfo());
    return info;
}

} // namespace scene::filters
