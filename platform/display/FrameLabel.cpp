/*
 * Builds the class record of frame labels on first use and lists name and frame in it with getters
 * alone, giving them no setter.
 */
#include "platform/display/FrameLabel.h"

#include "platform/lang/ClassInfo.h"

namespace platform::display {

lang::ClassInfo& FrameLabel::staticClassInfo() {
    static lang::ClassInfo info("platform.display::FrameLabel", &NativeObject::staticClassInfo());
    return info;
}

void FrameLabel::registerClass() {
    auto& info = staticClassInfo();
    info.property<FrameLabel>("name", &FrameLabel::name).property<FrameLabel>("frame", &FrameLabel::frame);
}

} // namespace platform::display
